// png_file.cpp -- 5-6-5 pictures written as 24-bit PNG files, each channel widened to 8 bits
#include "driver.h"

#include <png.h>
#include <stdio.h>

// Writes 5-6-5 pixels as RGB PNG files: both savers pass their buffer, size and row stride to
// save_pixels, which converts one row at a time. An empty size, a file that cannot be opened or an
// error raised by libpng gives 0.
int save_png(const Frame *f, const std::string &path)
{
    return save_pixels(&f->px[0][0], VIEW_W, VIEW_H, VIEW_W, path);
}

int save_shot_png(const ScreenShot *shot, const std::string &path)
{
    return save_pixels(shot->px.data(), shot->w, shot->h, shot->w, path);
}

int save_pixels(const uint16_t *px, int w, int h, int stride, const std::string &path)
{
    if (w <= 0 || h <= 0)
        return 0;
    FILE *out = fopen(path.c_str(), "wb");
    if (!out)
        return 0;
    std::vector<unsigned char> row((size_t)w * 3);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
    png_infop info = png ? png_create_info_struct(png) : NULL;
    // libpng reports an error by jumping back here, so a failure in any later png_ call ends in
    // this cleanup. The row buffer is built before setjmp, so the jump skips no destructor.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        fclose(out);
        return 0;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, (png_uint_32)w, (png_uint_32)h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            unsigned p = px[(size_t)y * stride + x];
            // Full scale maps to full scale: 31 gives 255, and 16 gives 131.
            row[3 * x] = (unsigned char)((p >> 11) * 255 / 31);
            row[3 * x + 1] = (unsigned char)(((p >> 5) & 63) * 255 / 63);
            row[3 * x + 2] = (unsigned char)((p & 31) * 255 / 31);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, NULL);
    png_destroy_write_struct(&png, &info);
    fclose(out);
    return 1;
}
