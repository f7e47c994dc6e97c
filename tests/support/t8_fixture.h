// t8_fixture.h -- small T8 files written by tests
#pragma once

#include <string>
#include <vector>

#include "files.h"

// The bytes of a T8 file: the given 6 leading bytes, size, palette (768 bytes; missing
// entries are zero) and pixels.
std::vector<unsigned char> t8_bytes(int width, int height, const std::vector<unsigned char> &palette,
                                    const std::vector<unsigned char> &pixels,
                                    const char lead[6] = "T8IMG");
std::string scratch_path(const std::string &name); // a file name in a per-process scratch folder

// A font whose cell n is filled with palette colour n + 1, so a test can tell from a screen
// pixel which glyph was drawn there (see glyph_colour). Background of the screen stays 0.
std::vector<unsigned char> test_font_bytes(int glyph_width, int glyph_height);
void glyph_colour(int cell, int *r, int *g, int *b);
