// t8_fuzz.cpp -- libFuzzer target for the T8 picture reader
//
// Any bytes go in as a file. The reader must either refuse them (NULL) or return a surface
// whose every pixel is the palette colour that the file's own byte names: a picture is never
// made from bytes the file does not hold, and a complete picture is never refused.
#include "fuzz_support.h"
#include "app/app.h"
#include "gfx/gfx.h"

#include <stdio.h>

// The widest picture whose 24-bit rows still fit SDL 1.2's 16-bit pitch.
#define WIDEST_24BIT_ROW 21844

static Uint16 pixel_of(const SDL_Surface *surface, int x, int y)
{
    const Uint8 *row = (const Uint8 *)surface->pixels + y * surface->pitch;
    return ((const Uint16 *)row)[x];
}

static void check_picture(const uint8_t *data, size_t size, SDL_Surface *picture)
{
    long width = size >= 10 ? data[6] * 256 + data[7] : 0;
    long height = size >= 10 ? data[8] * 256 + data[9] : 0;
    int complete = size >= T8_PIXELS_OFFSET && width > 0 && height > 0 &&
                   (long)size - T8_PIXELS_OFFSET >= width * height;

    if (!picture) {
        if (complete && width <= WIDEST_24BIT_ROW)
            fuzz_fail("a complete picture was refused");
        return;
    }
    if (!complete)
        fuzz_fail("a picture was made from a file too short for it");
    if (picture->w != width || picture->h != height)
        fuzz_fail("the picture's size differs from the file's");
    if (picture->format->BytesPerPixel != 2)
        fuzz_fail("the picture is not in the screen's format");

    const uint8_t *palette = data + T8_HEADER_SIZE;
    const uint8_t *pixels = data + T8_PIXELS_OFFSET;
    if (SDL_MUSTLOCK(picture))
        SDL_LockSurface(picture);
    for (long y = 0; y < height; y++)
        for (long x = 0; x < width; x++) {
            int index = pixels[y * width + x];
            Uint32 want = SDL_MapRGB(picture->format, palette[3 * index], palette[3 * index + 1],
                                     palette[3 * index + 2]);
            if (pixel_of(picture, (int)x, (int)y) != want)
                fuzz_fail("a pixel differs from its palette colour");
        }
    if (SDL_MUSTLOCK(picture))
        SDL_UnlockSurface(picture);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    start_fuzz_video();

    // A memory stream keeps the run fast; an empty input is read from an empty file instead,
    // which some C libraries refuse to open as a memory stream.
    FILE *file = size ? fmemopen((void *)data, size, "rb") : fopen("/dev/null", "rb");
    if (!file)
        fuzz_fail("could not open the input as a file");
    SDL_Surface *picture = read_t8(file);
    fclose(file);

    check_picture(data, size, picture);
    SDL_FreeSurface(picture);
    return 0;
}
