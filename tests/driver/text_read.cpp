// text_read.cpp -- reads bitmap text off the picture by matching the font's glyph cells
#include "driver.h"

enum { FIRST_CHAR = 32, LAST_CHAR = 122 };

// Every drawn pixel of the glyph is on the picture in the glyph's own colour; pixels the key
// leaves transparent may show anything.
int glyph_fits(const Frame *f, const BitmapFont *font, int c, int x, int y)
{
    if (c < FIRST_CHAR || c > LAST_CHAR)
        return 0;
    int left = (c - FIRST_CHAR) * font->glyph_w;
    for (int gy = 0; gy < font->glyph_h; gy++) {
        int sy = y + gy;
        if (sy < 0 || sy >= VIEW_H)
            continue;
        for (int gx = 0; gx < font->glyph_w; gx++) {
            int sx = x + gx;
            size_t i = (size_t)gy * font->art.w + left + gx;
            if (sx < 0 || sx >= VIEW_W || !font->art.solid[i])
                continue;
            if (f->px[sy][sx] != font->art.px[i])
                return 0;
        }
    }
    return 1;
}

int text_shown(const Frame *f, const BitmapFont *font, int x, int y, const char *text)
{
    for (int k = 0; text[k]; k++)
        if (!glyph_fits(f, font, (unsigned char)text[k], x + k * font->glyph_w, y))
            return 0;
    return 1;
}

static int solid_pixels(const BitmapFont *font, int c)
{
    int left = (c - FIRST_CHAR) * font->glyph_w, n = 0;
    for (int gy = 0; gy < font->glyph_h; gy++)
        for (int gx = 0; gx < font->glyph_w; gx++)
            n += font->art.solid[(size_t)gy * font->art.w + left + gx];
    return n;
}

// Each cell reads as the glyph with the most drawn pixels among those that fit, so that a glyph
// contained in another (a '-' inside an 'E') never wins over it, and a blank cell reads as a
// space. A cell that no glyph fits reads as '?'.
std::string read_text(const Frame *f, const BitmapFont *font, int x, int y, int cells)
{
    std::string text;
    for (int k = 0; k < cells; k++) {
        int best = '?', best_solid = -1;
        for (int c = FIRST_CHAR; c <= LAST_CHAR; c++) {
            int n = solid_pixels(font, c);
            if (n > best_solid && glyph_fits(f, font, c, x + k * font->glyph_w, y)) {
                best = c;
                best_solid = n;
            }
        }
        text += (char)best;
    }
    return text;
}
