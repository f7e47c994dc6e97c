// png_file.h -- PNG files for the T8 converter and the contact sheet
#pragma once

#include <stdint.h>

#include <vector>

#include "gfx/art.h"

// Writes a T8 picture as an 8-bit palette PNG with all 256 entries: indices and colours
// come through unchanged, so converting back gives the same T8 bytes.
int write_png_t8(const char *path, const T8Image &image);

// Reads any PNG. A palette PNG fills indexed (indices and its own palette, *is_indexed = 1);
// any other becomes straight RGBA, 8 bits per channel, in rgba.
int read_png(const char *path, int *width, int *height, int *is_indexed, T8Image *indexed,
             std::vector<uint8_t> *rgba);
