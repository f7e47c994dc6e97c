// png_file.cpp -- PNG reading and writing through libpng
#include "png_file.h"

#include <png.h>
#include <setjmp.h>
#include <stdio.h>
#include <string.h>

// Both functions in this file take libpng through its fixed call order, with the default error
// handlers: a libpng error jumps back to the setjmp line, which frees the structs, closes the file
// and returns -1. Pixels are not copied row by row; libpng gets a table of pointers into one
// packed buffer.
int write_png_t8(const char *path, const T8Image &image)
{
    FILE *f = fopen(path, "wb");
    if (!f) {
        fprintf(stderr, "t8png: cannot write %s\n", path);
        return -1;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<png_bytep> rows(image.height);
    png_color palette[PALETTE_COLOURS];
    for (int i = 0; i < PALETTE_COLOURS; i++)
        palette[i] = png_color{image.palette[3 * i], image.palette[3 * i + 1],
                               image.palette[3 * i + 2]};
    // Rows lie end to end without padding: at width 320, row 2 starts at byte 640.
    for (int y = 0; y < image.height; y++)
        rows[y] = (png_bytep)&image.pixels[(size_t)y * image.width];
    // A null info is tested first, so png_jmpbuf never sees a null png.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        fclose(f);
        fprintf(stderr, "t8png: writing %s failed\n", path);
        return -1;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette, PALETTE_COLOURS);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered data may reach the disk only here, so a failed close counts as a failed write.
    return fclose(f) == 0 ? 0 : -1;
}

int read_png(const char *path, int *width, int *height, int *is_indexed, T8Image *indexed,
             std::vector<uint8_t> *rgba)
{
    FILE *f = fopen(path, "rb");
    if (!f) {
        fprintf(stderr, "t8png: cannot open %s\n", path);
        return -1;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<png_bytep> rows;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        fclose(f);
        fprintf(stderr, "t8png: %s is not a readable PNG\n", path);
        return -1;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    int w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    int type = png_get_color_type(png, info);
    int keep_indices = type == PNG_COLOR_TYPE_PALETTE;
    if (keep_indices) {
        // Packing changes only the storage, so index values stay as they were.
        png_set_packing(png); // 1, 2 and 4-bit indices to one byte each
    } else {
        // Together these turn grey, 16-bit and tRNS input into four bytes per pixel; the 0xff
        // alpha goes only to pixels without one.
        png_set_expand(png);
        png_set_strip_16(png);
        png_set_gray_to_rgb(png);
        png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    }
    // Must follow the transformations and precede the reading, so that libpng's row size matches
    // the buffer below.
    png_read_update_info(png, info);
    std::vector<uint8_t> &out = keep_indices ? indexed->pixels : *rgba;
    out.assign((size_t)w * h * (keep_indices ? 1 : 4), 0);
    rows.resize(h);
    for (int y = 0; y < h; y++)
        rows[y] = &out[(size_t)y * w * (keep_indices ? 1 : 4)];
    png_read_image(png, rows.data());
    if (keep_indices) {
        png_colorp pal = nullptr;
        int count = 0;
        png_get_PLTE(png, info, &pal, &count);
        // A short palette leaves the remaining entries black: 16 colours fill bytes 0 to 47.
        memset(indexed->palette, 0, sizeof indexed->palette);
        for (int i = 0; i < count && i < PALETTE_COLOURS; i++) {
            indexed->palette[3 * i] = pal[i].red;
            indexed->palette[3 * i + 1] = pal[i].green;
            indexed->palette[3 * i + 2] = pal[i].blue;
        }
        indexed->width = w;
        indexed->height = h;
    }
    // An error in the trailing chunks still fails the read, before the caller's width, height and
    // is_indexed are set.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    fclose(f);
    *width = w;
    *height = h;
    *is_indexed = keep_indices;
    return 0;
}
