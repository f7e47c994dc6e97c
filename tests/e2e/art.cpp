// art.cpp -- the game's pictures and fonts as the robot knows them, read from the T8 files
#include "bot.h"

#include <stdio.h>

enum { T8_HEADER = 10, T8_PALETTE = 768, NUM_GLYPHS = 91 };

// The display keeps the top bits of each channel, as SDL maps a colour to 16 bits.
uint16_t rgb565(int r, int g, int b)
{
    return (uint16_t)((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

int load_art(const std::string &path, int keyed, Art *art)
{
    FILE *in = fopen(path.c_str(), "rb");
    if (!in)
        return 0;
    unsigned char head[T8_HEADER], palette[T8_PALETTE];
    int ok = fread(head, 1, sizeof head, in) == sizeof head &&
             fread(palette, 1, sizeof palette, in) == sizeof palette;
    art->w = head[6] << 8 | head[7];
    art->h = head[8] << 8 | head[9];
    size_t n = (size_t)art->w * (size_t)art->h;
    std::vector<unsigned char> index(n);
    ok = ok && fread(index.data(), 1, n, in) == n;
    fclose(in);
    if (!ok)
        return 0;
    // A colour that lands on pure green in 16 bits is transparent too.
    uint16_t key = rgb565(0, 255, 0);
    art->px.resize(n);
    art->solid.resize(n);
    for (size_t i = 0; i < n; i++) {
        const unsigned char *c = palette + 3 * index[i];
        art->px[i] = rgb565(c[0], c[1], c[2]);
        art->solid[i] = !(keyed && art->px[i] == key);
    }
    return 1;
}

int load_font(const std::string &path, int keyed, BitmapFont *font)
{
    if (!load_art(path, keyed, &font->art))
        return 0;
    font->glyph_w = font->art.w / NUM_GLYPHS;
    font->glyph_h = font->art.h;
    return font->glyph_w > 0;
}
