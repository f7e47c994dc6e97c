// t8_fixture.cpp -- small T8 files written by tests
#include "t8_fixture.h"

#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

std::vector<unsigned char> t8_bytes(int width, int height, const std::vector<unsigned char> &palette,
                                    const std::vector<unsigned char> &pixels, const char lead[6])
{
    // The default lead is five letters and the string's closing zero, which makes six bytes.
    std::vector<unsigned char> bytes(lead, lead + 6);
    // Sizes go high byte first: a width of 640 becomes 2, 128.
    bytes.push_back((unsigned char)(width >> 8));
    bytes.push_back((unsigned char)(width & 255));
    bytes.push_back((unsigned char)(height >> 8));
    bytes.push_back((unsigned char)(height & 255));
    // Always 768 bytes, with a longer palette cut, so the pixels start at offset 778.
    for (int i = 0; i < 768; i++)
        bytes.push_back(i < (int)palette.size() ? palette[i] : 0);
    bytes.insert(bytes.end(), pixels.begin(), pixels.end());
    return bytes;
}

std::string scratch_path(const std::string &name)
{
    // Built on the first call and kept; the process id keeps test processes running side by side
    // apart.
    static char dir[128];
    if (!dir[0]) {
        snprintf(dir, sizeof dir, "/tmp/quorb-test-%d", (int)getpid());
        mkdir(dir, 0700);
    }
    return std::string(dir) + "/" + name;
}

// Distinct in RGB565 so the colour survives the 16-bit screen.
void glyph_colour(int cell, int *r, int *g, int *b)
{
    // Cell 8 gives n = 9, so red 32, green 32, blue 128. Blue is never below 128, so no glyph
    // matches a black background.
    int n = cell + 1;
    *r = (n % 8) * 32;
    *g = ((n / 8) % 8) * 32;
    *b = 128 + (n / 64) * 64;
}

std::vector<unsigned char> test_font_bytes(int glyph_width, int glyph_height)
{
    std::vector<unsigned char> palette(768, 0);
    for (int cell = 0; cell < 91; cell++) {
        int r, g, b;
        glyph_colour(cell, &r, &g, &b);
        // Entry 0 stays black, as cell n uses entry n + 1.
        palette[3 * (cell + 1)] = (unsigned char)r;
        palette[3 * (cell + 1) + 1] = (unsigned char)g;
        palette[3 * (cell + 1) + 2] = (unsigned char)b;
    }
    // The 91 cells lie side by side in one strip: at a glyph width of 8, x = 7 is still colour 1
    // and x = 727 is colour 91.
    int width = glyph_width * 91;
    std::vector<unsigned char> pixels((size_t)width * glyph_height);
    for (int y = 0; y < glyph_height; y++)
        for (int x = 0; x < width; x++)
            pixels[(size_t)y * width + x] = (unsigned char)(x / glyph_width + 1);
    return t8_bytes(width, glyph_height, palette, pixels);
}
