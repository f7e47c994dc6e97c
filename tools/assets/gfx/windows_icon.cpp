// windows_icon.cpp -- the desktop icons' drawing as one Windows .ico for the program's resources
#include "art.h"

#include <stdio.h>

#define NUM_WINDOWS_ICONS 5
// 256 is stored as a PNG, as Windows reads it since Vista; the small sizes as 32-bit bitmaps,
// which every Windows version reads.
static const int WINDOWS_ICON_SIZES[NUM_WINDOWS_ICONS] = {16, 24, 32, 48, 256};
#define PNG_FROM 256
#define ICONDIR 6
#define ICONDIRENTRY 16
#define BITMAPINFOHEADER 40

static cairo_status_t append_png(void *closure, const unsigned char *data, unsigned int length)
{
    std::vector<uint8_t> *out = (std::vector<uint8_t> *)closure;
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// A bitmap image: the header (twice the height: the colour rows, then the mask's), BGRA rows
// bottom to top in straight alpha, and the 1-bit mask that marks fully clear pixels for the
// Windows versions that draw without alpha.
static void append_bitmap(std::vector<uint8_t> *out, cairo_surface_t *icon, int size)
{
    size_t at = out->size();
    unsigned mask_row = (unsigned)((size + 31) / 32 * 4);
    out->resize(at + BITMAPINFOHEADER + (size_t)size * size * 4 + (size_t)mask_row * size, 0);
    put_le32(&(*out)[at], BITMAPINFOHEADER);
    put_le32(&(*out)[at + 4], size);
    put_le32(&(*out)[at + 8], 2 * size);
    put_le16(&(*out)[at + 12], 1);
    put_le16(&(*out)[at + 14], 32);
    put_le32(&(*out)[at + 20], (unsigned)(size * size * 4 + mask_row * size));
    cairo_surface_flush(icon);
    const uint8_t *data = cairo_image_surface_get_data(icon);
    int stride = cairo_image_surface_get_stride(icon);
    size_t pixels = at + BITMAPINFOHEADER, mask = pixels + (size_t)size * size * 4;
    for (int y = 0; y < size; y++) {
        const uint32_t *src = (const uint32_t *)(data + (size_t)y * stride);
        int row = size - 1 - y;
        for (int x = 0; x < size; x++) {
            unsigned a = src[x] >> 24;
            uint8_t *dst = &(*out)[pixels + ((size_t)row * size + x) * 4];
            for (int c = 0; c < 3; c++) { // blue, green, red: cairo's premultiplied, undone
                unsigned v = (src[x] >> (8 * c)) & 0xff;
                dst[c] = (uint8_t)(a ? (v * 255 + a / 2) / a : 0);
            }
            dst[3] = (uint8_t)a;
            if (a == 0)
                (*out)[mask + (size_t)row * mask_row + x / 8] |= (uint8_t)(0x80 >> (x % 8));
        }
    }
}

int write_windows_icon(const char *dir)
{
    std::vector<uint8_t> ico(ICONDIR + NUM_WINDOWS_ICONS * ICONDIRENTRY, 0);
    put_le16(&ico[2], 1); // an icon, not a cursor
    put_le16(&ico[4], NUM_WINDOWS_ICONS);
    for (int i = 0; i < NUM_WINDOWS_ICONS; i++) {
        int size = WINDOWS_ICON_SIZES[i];
        size_t start = ico.size();
        cairo_surface_t *icon = draw_desktop_icon(size);
        cairo_status_t status = CAIRO_STATUS_SUCCESS;
        if (size >= PNG_FROM)
            status = cairo_surface_write_to_png_stream(icon, append_png, &ico);
        else
            append_bitmap(&ico, icon, size);
        cairo_surface_destroy(icon);
        if (status != CAIRO_STATUS_SUCCESS) {
            fprintf(stderr, "cannot draw the Windows icon: %s\n", cairo_status_to_string(status));
            return -1;
        }
        size_t entry = ICONDIR + (size_t)i * ICONDIRENTRY;
        ico[entry] = (uint8_t)(size % 256); // 0 stands for 256
        ico[entry + 1] = (uint8_t)(size % 256);
        put_le16(&ico[entry + 4], 1);
        put_le16(&ico[entry + 6], 32);
        put_le32(&ico[entry + 8], (unsigned)(ico.size() - start));
        put_le32(&ico[entry + 12], (unsigned)start);
    }
    char icons[512], path[512];
    if (make_path(icons, sizeof icons, dir, "../icons") != 0 || make_dir(icons) != 0 ||
        make_path(path, sizeof path, icons, "/quorbilatrixon.ico") != 0)
        return -1;
    return write_bytes(path, ico.data(), ico.size());
}
