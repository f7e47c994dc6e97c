// t8_file.cpp -- reads and writes the game's palettised T8 pictures
#include "art.h"

#include <stdio.h>
#include <string.h>

// Six leading bytes that the game skips; a fixed tag keeps the output the same on every run.
static const uint8_t T8_TAG[6] = {'T', '8', 'I', 'M', 'G', 0};
// Bytes ahead of the first pixel: tag, two 16-bit sizes and the palette. With 256 colours that is
// 6 + 4 + 768 = 778.
#define T8_FIXED_PART (6 + 4 + 3 * PALETTE_COLOURS)

int write_t8(const char *path, const T8Image &image)
{
    // Each side must fit the header's two bytes, and the pixel count must match the size, since a
    // reader works out how many indices follow from the size alone.
    if (image.width < 1 || image.height < 1 || image.width > 65535 || image.height > 65535 ||
        image.pixels.size() != (size_t)image.width * image.height) {
        fprintf(stderr, "write_t8: %s: bad picture size %d x %d\n", path, image.width,
                image.height);
        return -1;
    }
    std::vector<uint8_t> bytes(T8_FIXED_PART + image.pixels.size());
    memcpy(&bytes[0], T8_TAG, 6);
    // High byte first: a width of 640 is stored as 2, 128, which read_t8 turns back into 2 * 256 +
    // 128.
    bytes[6] = (uint8_t)(image.width >> 8);
    bytes[7] = (uint8_t)(image.width & 255);
    bytes[8] = (uint8_t)(image.height >> 8);
    bytes[9] = (uint8_t)(image.height & 255);
    memcpy(&bytes[10], image.palette, sizeof image.palette);
    memcpy(&bytes[T8_FIXED_PART], image.pixels.data(), image.pixels.size());
    return write_bytes(path, bytes.data(), bytes.size());
}

// The tag is skipped without a check. On failure *image may already hold a new size and palette,
// so use it only after a return of 0.
int read_t8(const char *path, T8Image *image)
{
    FILE *f = fopen(path, "rb");
    if (!f) {
        fprintf(stderr, "read_t8: cannot open %s\n", path);
        return -1;
    }
    uint8_t head[T8_FIXED_PART];
    int ok = fread(head, 1, sizeof head, f) == sizeof head;
    if (ok) {
        image->width = head[6] * 256 + head[7];
        image->height = head[8] * 256 + head[9];
        memcpy(image->palette, head + 10, sizeof image->palette);
        image->pixels.assign((size_t)image->width * image->height, 0);
        // Fewer indices than the header promises is a failure; bytes after the last one are
        // ignored.
        ok = image->width > 0 && image->height > 0 &&
             fread(image->pixels.data(), 1, image->pixels.size(), f) == image->pixels.size();
    }
    fclose(f);
    if (!ok) {
        fprintf(stderr, "read_t8: %s is not a complete T8 picture\n", path);
        return -1;
    }
    return 0;
}
