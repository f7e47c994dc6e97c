// t8_image.cpp -- loader for the game's own palettised picture format
//
// A T8 file: 6 bytes nobody reads, width and height as big-endian 16-bit numbers, a palette
// of 256 RGB triples, then one palette index per pixel, rows top to bottom.
#include "gfx/gfx.h"
#include "app/app.h"

#include <stdio.h>

#define T8_MAX_WIDTH 65535 // the width is a 16-bit number

static void unreadable(void)
{
    fatal_exit(1, 1, "can't read from file \n");
}

// The whole file must be there before anything is allocated: a short file would otherwise
// leave pixels undefined or feed EOF into the palette lookup.
static long file_length(FILE *file)
{
    if (fseek(file, 0, SEEK_END) != 0)
        return -1;
    return ftell(file);
}

SDL_Surface *read_t8(FILE *file)
{
    long length = file_length(file);
    unsigned char header[4];
    if (length < T8_PIXELS_OFFSET || fseek(file, 6, SEEK_SET) != 0 ||
        fread(header, 1, sizeof header, file) != sizeof header)
        return NULL;
    int width = header[0] * 256 + header[1];
    int height = header[2] * 256 + header[3];
    if (width == 0 || height == 0 || length - T8_PIXELS_OFFSET < (long)width * height)
        return NULL;

    unsigned char palette[T8_PALETTE_SIZE];
    if (fread(palette, 1, sizeof palette, file) != sizeof palette)
        return NULL;

    SDL_Surface *image = SDL_CreateRGBSurface(0, width, height, 24, 0, 0, 0, 0);
    if (!image)
        return NULL;

    // Map each palette entry once rather than once per pixel.
    Uint32 mapped[256];
    for (int i = 0; i < 256; i++)
        mapped[i] = SDL_MapRGB(image->format, palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]);

    if (SDL_MUSTLOCK(image))
        SDL_LockSurface(image);
    // One read per row, in file order: a getc per pixel takes the stream's lock every time
    // once SDL has started its threads, and cost the loader several times the conversion.
    static unsigned char indices[T8_MAX_WIDTH];
    int bytes_per_pixel = image->format->BytesPerPixel;
    int complete = 1;
    for (int j = 0; j < height && complete; j++) {
        if (fread(indices, 1, (size_t)width, file) != (size_t)width) { // the file shrank under us
            complete = 0;
            break;
        }
        Uint8 *row = (Uint8 *)image->pixels + j * image->pitch;
        // The surface's own bytes a pixel, lowest byte first: 3 for the 24-bit surface asked
        // for, 4 where SDL makes every surface 32-bit (its web port).
        for (int k = 0; k < width; k++) {
            Uint32 value = mapped[indices[k]];
            for (int b = 0; b < bytes_per_pixel; b++)
                row[bytes_per_pixel * k + b] = (Uint8)((value >> (8 * b)) & 0xff);
        }
    }
    if (SDL_MUSTLOCK(image))
        SDL_UnlockSurface(image);

    SDL_Surface *result = complete ? SDL_DisplayFormat(image) : NULL;
    SDL_FreeSurface(image);
    return result;
}

SDL_Surface *load_t8(const char *path)
{
    FILE *file = fopen(path, "rb");
    if (!file)
        unreadable();
    SDL_Surface *result = read_t8(file);
    fclose(file);
    if (!result)
        unreadable();
    return result;
}

void set_green_key(SDL_Surface *surface)
{
    SDL_SetColorKey(surface, SDL_SRCCOLORKEY, SDL_MapRGB(surface->format, 0, 255, 0));
}
