// bmp_file.cpp -- a cairo canvas as a 24-bit uncompressed BMP, the form SDL and Windows read
#include "art.h"

#include <vector>

#define BMP_HEADER 54

int write_bmp24(const char *path, cairo_surface_t *canvas)
{
    cairo_surface_flush(canvas);
    const int width = cairo_image_surface_get_width(canvas);
    const int height = cairo_image_surface_get_height(canvas);
    // BITMAPINFOHEADER, 24 bits, no compression, rows bottom to top, each padded to 4 bytes
    const unsigned row = (unsigned)(width * 3 + 3) / 4 * 4, size = BMP_HEADER + row * height;
    std::vector<uint8_t> bmp(size, 0);
    bmp[0] = 'B';
    bmp[1] = 'M';
    put_le32(&bmp[2], size);
    put_le32(&bmp[10], BMP_HEADER);
    put_le32(&bmp[14], 40);
    put_le32(&bmp[18], width);
    put_le32(&bmp[22], height);
    put_le16(&bmp[26], 1);
    put_le16(&bmp[28], 24);
    put_le32(&bmp[34], row * height);
    put_le32(&bmp[38], 2835); // 72 dpi
    put_le32(&bmp[42], 2835);
    const uint8_t *data = cairo_image_surface_get_data(canvas);
    int stride = cairo_image_surface_get_stride(canvas);
    for (int y = 0; y < height; y++) {
        const uint32_t *src = (const uint32_t *)(data + (size_t)y * stride);
        uint8_t *dst = &bmp[BMP_HEADER + (size_t)(height - 1 - y) * row];
        for (int x = 0; x < width; x++) {
            dst[3 * x] = (uint8_t)src[x];             // blue
            dst[3 * x + 1] = (uint8_t)(src[x] >> 8);  // green
            dst[3 * x + 2] = (uint8_t)(src[x] >> 16); // red
        }
    }
    return write_bytes(path, bmp.data(), bmp.size());
}
