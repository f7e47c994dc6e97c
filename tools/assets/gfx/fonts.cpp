// fonts.cpp -- the game's five bitmap fonts, each with a palette built from its own colours
#include "art.h"

#include <math.h>
#include <stdio.h>

// How a font is coloured. The ink runs through a vertical gradient; the rim (outline) is
// one dark colour; anti-aliased edges blend toward what the glyphs will sit on in the game,
// never toward the key. Colours are fixed by these numbers, so the palette is exact.
struct FontLook {
    int keyed;                // green where there is neither ink nor rim
    Rgb under;                // what the glyphs sit on (and the cell colour when not keyed)
    Rgb rim;
    Rgb top, middle, bottom;  // ink colours at the gradient's rows
    double grad_top, grad_bottom;
    int shades;               // gradient steps
    int levels;               // coverage steps, 0 to levels - 1
};

struct FontFile {
    const char *name;
    GlyphStyle style;
    FontLook look;
};

static Rgb gradient(const FontLook &look, double t)
{
    return t < 0.5 ? mix(look.top, look.middle, t * 2) : mix(look.middle, look.bottom, t * 2 - 1);
}

// Palette layout: the rim's edge steps, then for each gradient shade the ink's steps over
// the rim, then (unkeyed) the cell colour; the key, if any, in KEY_INDEX.
static int build_font(const FontFile &font, T8Image *out)
{
    const GlyphStyle &st = font.style;
    const FontLook &lk = font.look;
    int steps = lk.levels - 1;
    int has_rim = st.outline > 0;
    int rim_base = 0;
    int ink_base = has_rim ? steps : 0;
    int under_index = ink_base + lk.shades * steps;
    if (under_index + 1 > (lk.keyed ? KEY_INDEX : PALETTE_COLOURS)) {
        fprintf(stderr, "make_assets: %s needs too many colours\n", font.name);
        return -1;
    }

    std::vector<uint8_t> ink, rim;
    render_glyph_masks(st, &ink, &rim);
    int width = FONT_CELLS * st.cell_width;
    int height = st.cell_height;

    out->width = width;
    out->height = height;
    for (int i = 0; i < PALETTE_COLOURS; i++) {
        Rgb c = lk.under;
        if (i < ink_base) {
            c = mix(lk.under, lk.rim, (i - rim_base + 1) / (double)steps);
        } else if (i < under_index) {
            int shade = (i - ink_base) / steps, step = (i - ink_base) % steps + 1;
            Rgb behind = has_rim ? lk.rim : lk.under;
            double t = lk.shades > 1 ? shade / (double)(lk.shades - 1) : 0;
            c = mix(behind, gradient(lk, t), step / (double)steps);
        }
        if (lk.keyed && i == KEY_INDEX)
            c = Rgb{KEY_R, KEY_G, KEY_B};
        else
            c = keep_off_key(c);
        out->palette[3 * i] = c.r;
        out->palette[3 * i + 1] = c.g;
        out->palette[3 * i + 2] = c.b;
    }

    out->pixels.assign((size_t)width * height, 0);
    for (int y = 0; y < height; y++) {
        double t = (y + 0.5 - lk.grad_top) / (lk.grad_bottom - lk.grad_top);
        int shade = (int)lround(fmin(fmax(t, 0), 1) * (lk.shades - 1));
        for (int x = 0; x < width; x++) {
            size_t p = (size_t)y * width + x;
            int ink_step = (int)lround(ink[p] * steps / 255.0);
            int rim_step = has_rim ? (int)lround(rim[p] * steps / 255.0) : 0;
            int index;
            if (ink_step > 0)
                index = ink_base + shade * steps + ink_step - 1;
            else if (rim_step > 0)
                index = rim_base + rim_step - 1;
            else
                index = lk.keyed ? KEY_INDEX : under_index;
            out->pixels[p] = (uint8_t)index;
        }
    }
    return 0;
}

static const FontFile FONTS[] = {
    // Menu, highlighted item: warm gold. Same glyph shapes as the dim font, so that a line
    // redrawn in the other font covers every pixel of the old one.
    {"fonts/menu_a.T8",
     {SANS_BOLD, 27.0, 1.0, 28, 28, 23.5, 1.8, 0.5, 28.0, 0},
     {1, MENU_PANEL, {58, 24, 0}, {255, 252, 214}, {255, 206, 72}, {226, 122, 14}, 3.5, 23.5,
      15, 16}},
    // Menu, other items: cool grey-blue
    {"fonts/menu_i.T8",
     {SANS_BOLD, 27.0, 1.0, 28, 28, 23.5, 1.8, 0.5, 28.0, 0},
     {1, MENU_PANEL, {6, 8, 22}, {196, 208, 232}, {146, 160, 196}, {98, 112, 156}, 3.5, 23.5,
      15, 16}},
    // HUD line: opaque cells on the black strip at the bottom of the board
    {"fonts/score.T8",
     {SANS_MONO_BOLD, 24.0, 1.0, 20, 24, 20.0, 0.0, 0.5, 24.0, 0},
     {0, {0, 0, 0}, {0, 0, 0}, {255, 255, 255}, {214, 236, 255}, {120, 184, 255}, 2.5, 20.0,
      24, 11}},
    // Combo celebration: big, hot and outlined, to read over white particles
    {"fonts/bonus.T8",
     {SANS_BOLD, 40.0, 1.0, 40, 40, 32.0, 2.6, 0.5, 40.0, 0},
     {1, {0, 0, 0}, {64, 0, 36}, {255, 255, 196}, {255, 204, 40}, {255, 84, 20}, 4.0, 32.0,
      15, 16}},
    // Top-ten table and name entry: ink within the top 22 rows, '.' a round dot
    {"fonts/score2.T8",
     {SANS_MONO_BOLD, 20.0, 1.25, 18, 24, 16.0, 1.3, 0.5, 21.8, 1},
     {1, {0, 40, 48}, {0, 0, 0}, {255, 255, 236}, {255, 238, 170}, {244, 196, 92}, 2.0, 16.0,
      15, 16}},
};

int write_fonts(const char *dir)
{
    for (int i = 0; i < NUM_TYPEFACES; i++)
        if (!typeface((Typeface)i))
            return -1;
    char path[512];
    if (make_path(path, sizeof path, dir, "fonts") != 0 || make_dir(path) != 0)
        return -1;
    for (const FontFile &font : FONTS) {
        T8Image image;
        if (build_font(font, &image) != 0 || make_path(path, sizeof path, dir, font.name) != 0 ||
            write_t8(path, image) != 0)
            return -1;
    }
    return 0;
}
