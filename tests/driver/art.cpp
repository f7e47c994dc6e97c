// art.cpp -- the game's T8 pictures and fonts as a reader of the screen knows them
#include "driver.h"

#include <stdio.h>
#include <string.h>

T8::Colour T8::at(int x, int y) const
{
    const uint8_t *p = &palette[3 * index(x, y)];
    return Colour{p[0], p[1], p[2]};
}

// Ten bytes of header (the size big-endian at 6 and 8), the palette, one index a pixel.
int read_t8(const std::string &path, T8 *out)
{
    std::string bytes = file_text(path);
    const unsigned char *b = (const unsigned char *)bytes.data();
    if (bytes.size() < T8_PIXELS_OFFSET)
        return 0;
    out->width = b[6] << 8 | b[7];
    out->height = b[8] << 8 | b[9];
    memcpy(out->palette, b + T8_HEADER_SIZE, T8_PALETTE_SIZE);
    out->file_size = bytes.size();
    size_t count = (size_t)out->width * (size_t)out->height;
    if (bytes.size() < T8_PIXELS_OFFSET + count)
        return 0;
    out->pixels.assign(b + T8_PIXELS_OFFSET, b + T8_PIXELS_OFFSET + count);
    return 1;
}

// The display keeps the top bits of each channel, as SDL maps a colour to 16 bits.
uint16_t rgb565(int r, int g, int b)
{
    return (uint16_t)((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

int load_art(const std::string &path, int keyed, Art *art)
{
    T8 t8;
    if (!read_t8(path, &t8))
        return 0;
    art->w = t8.width;
    art->h = t8.height;
    size_t n = t8.pixels.size();
    // A colour that lands on pure green in 16 bits is transparent too.
    uint16_t key = rgb565(0, 255, 0);
    art->px.resize(n);
    art->solid.resize(n);
    for (size_t i = 0; i < n; i++) {
        const uint8_t *c = t8.palette + 3 * t8.pixels[i];
        art->px[i] = rgb565(c[0], c[1], c[2]);
        art->solid[i] = !(keyed && art->px[i] == key);
    }
    return 1;
}

int load_font(const std::string &path, int keyed, BitmapFont *font)
{
    if (!load_art(path, keyed, &font->art))
        return 0;
    font->glyph_w = font->art.w / FONT_GLYPHS;
    font->glyph_h = font->art.h;
    return font->glyph_w > 0;
}

// The colour key as the game sets it: on the chips and every font but the HUD's.
int load_game_art(const std::string &data_dir, GameArt *a)
{
    std::string data = data_dir + "/";
    return load_art(data + "gfx/chips.T8", 1, &a->sheet) && load_font(data + "fonts/menu_a.T8", 1, &a->menu_lit) &&
           load_font(data + "fonts/menu_i.T8", 1, &a->menu_dim) && load_font(data + "fonts/score.T8", 0, &a->hud) &&
           load_font(data + "fonts/bonus.T8", 1, &a->bonus) && load_font(data + "fonts/score2.T8", 1, &a->table);
}
