// fonts_test.cpp -- the five bitmap fonts: 91 cells each, and the sizes the screens rely on
#include <gtest/gtest.h>
#include <math.h>

#include "asset_reader.h"

namespace {

struct FontCase {
    const char *file;
    bool keyed; // green transparent; otherwise opaque cells on black
};

const FontCase FONTS[] = {{"fonts/menu_a.T8", true}, {"fonts/menu_i.T8", true},
                          {"fonts/score.T8", false}, {"fonts/bonus.T8", true},
                          {"fonts/score2.T8", true}};

struct Font {
    T8 img;
    bool keyed = true;
    int gw = 0, gh = 0;
    bool load(const FontCase &c)
    {
        keyed = c.keyed;
        if (!load_t8_file(data_path(c.file), &img))
            return false;
        gw = img.width / 91;
        gh = img.height;
        return true;
    }
    // ink: anything but the key, or on an opaque font anything but the black cell
    bool ink(int cell, int x, int y) const
    {
        T8::Colour c = img.at(cell * gw + x, y);
        return keyed ? !is_key(c) : (c.r | c.g | c.b) != 0;
    }
    struct Box {
        int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1, count = 0;
    };
    Box ink_box(int cell) const
    {
        Box b;
        for (int y = 0; y < gh; y++)
            for (int x = 0; x < gw; x++)
                if (ink(cell, x, y)) {
                    b.left = std::min(b.left, x), b.right = std::max(b.right, x);
                    b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
                    b.count++;
                }
        return b;
    }
};

Font load_font(const char *file)
{
    Font f;
    for (const FontCase &c : FONTS) {
        if (strcmp(c.file, file) == 0) {
            EXPECT_TRUE(f.load(c));
        }
    }
    return f;
}

// 91 cells, an exact multiple so that characters above 'z' draw nothing; every character
// but the space has a glyph ('^' too, which the game draws at line breaks), centred, and
// never touching its neighbours.
TEST(Fonts, EveryCellHoldsACentredGlyph)
{
    for (const FontCase &c : FONTS) {
        SCOPED_TRACE(c.file);
        Font f;
        ASSERT_TRUE(f.load(c));
        EXPECT_EQ(f.img.width % 91, 0);
        EXPECT_EQ(f.ink_box(0).count, 0) << "the space is not blank";
        for (int cell = 1; cell < 91; cell++) {
            SCOPED_TRACE((char)(cell + 32));
            Font::Box b = f.ink_box(cell);
            ASSERT_GT(b.count, 3) << "no glyph";
            EXPECT_GT(b.left, 0);
            EXPECT_LT(b.right, f.gw - 1);
            EXPECT_NEAR((b.left + b.right) / 2.0, (f.gw - 1) / 2.0, 1.5) << "off centre";
        }
        // a letter is more than a speck: legible capitals fill half the cell's height
        EXPECT_GE(f.ink_box('E' - 32).bottom - f.ink_box('E' - 32).top, f.gh / 2);
    }
}

// The menu redraws a line in the other font over the old one without erasing, so both fonts
// must cover exactly the same pixels; and lit must look unlike dim (warm against cool).
TEST(MenuFonts, SameShapesWarmLitAndCoolDim)
{
    Font lit = load_font("fonts/menu_a.T8"), dim = load_font("fonts/menu_i.T8");
    ASSERT_EQ(lit.img.width, 2548);
    ASSERT_EQ(lit.img.height, 28);
    ASSERT_EQ(dim.img.width, 2548);
    ASSERT_EQ(dim.img.height, 28);
    double lit_sum[3] = {}, dim_sum[3] = {};
    for (int y = 0; y < 28; y++)
        for (int x = 0; x < 2548; x++) {
            bool a = !is_key(lit.img.at(x, y)), b = !is_key(dim.img.at(x, y));
            ASSERT_EQ(a, b) << "shapes differ at " << x << "," << y;
            if (a && luminance(lit.img.at(x, y)) > 100) {
                T8::Colour l = lit.img.at(x, y), d = dim.img.at(x, y);
                lit_sum[0] += l.r, lit_sum[2] += l.b;
                dim_sum[0] += d.r, dim_sum[2] += d.b;
            }
        }
    EXPECT_GT(lit_sum[0], lit_sum[2] * 1.5) << "the lit font is not warm";
    EXPECT_GT(dim_sum[2], dim_sum[0]) << "the dim font is not cool";
}

// "TIME: 10:00" from x 10 ends before x 300 and "SCORE: 3760" from x 300 before x 640; the
// cells are opaque with a black background, the text light.
TEST(HudFont, FitsTheLineAndDrawsLightOnBlack)
{
    Font hud = load_font("fonts/score.T8");
    EXPECT_LE(10 + 11 * hud.gw, 300);
    EXPECT_LE(300 + 11 * hud.gw, 640);
    EXPECT_LE(hud.gh, 28);
    int brightest = 0;
    for (int y = 0; y < hud.gh; y++)
        for (int x = 0; x < hud.img.width; x++) {
            ASSERT_FALSE(is_key(hud.img.at(x, y)));
            brightest = std::max(brightest, (int)luminance(hud.img.at(x, y)));
        }
    EXPECT_GT(brightest, 200);
    for (int cell = 0; cell < 91; cell++) {
        T8::Colour corner = hud.img.at(cell * hud.gw, 0);
        EXPECT_EQ(corner.r + corner.g + corner.b, 0) << "cell " << cell;
    }
}

// The celebration's words centre on x 208 + 4 glyph widths, so the glyph is 40 wide; its two
// lines are 40 apart. Its edges are dark so that it reads over white sparks.
TEST(BonusFont, FortyWideAndOutlinedInDark)
{
    Font bonus = load_font("fonts/bonus.T8");
    EXPECT_EQ(bonus.gw, 40);
    EXPECT_LE(bonus.gh, 40);
    for (int y = 0; y < bonus.gh; y++)
        for (int x = 1; x < bonus.img.width - 1; x++) {
            T8::Colour c = bonus.img.at(x, y);
            if (is_key(c))
                continue;
            if (is_key(bonus.img.at(x - 1, y)) || is_key(bonus.img.at(x + 1, y))) {
                ASSERT_LT(luminance(c), 90) << "bright edge at " << x << "," << y;
            }
        }
}

// The table's columns line up with a glyph 18 wide and rows 25 apart. In the name box (black
// inside x 178..461, y 223..268) "ENTER YOUR NAME" sits at (188, 228), the name at
// (229, 247) and the '.' cursor at (229 + 16 n, 252): everything must stay inside.
TEST(TableFont, FitsTheTableAndTheNameBox)
{
    Font table = load_font("fonts/score2.T8");
    EXPECT_EQ(table.gw, 18);
    EXPECT_LE(table.gh, 25);
    EXPECT_LE(188 + 15 * table.gw, 462);
    EXPECT_LE(229 + 10 * table.gw, 462);
    for (int cell = 1; cell < 91; cell++) {
        Font::Box b = table.ink_box(cell);
        EXPECT_LE(247 + b.bottom, 268) << "'" << (char)(cell + 32) << "' leaves the box";
        EXPECT_GE(247 + b.top, 223);
    }
    // the cursor: a round dot low in the cell, still inside the box
    Font::Box dot = table.ink_box('.' - 32);
    EXPECT_LE(252 + dot.bottom, 268);
    EXPECT_GE(dot.count, 12);
    EXPECT_NEAR(dot.right - dot.left, dot.bottom - dot.top, 1);
    EXPECT_GT(dot.top, table.ink_box('A' - 32).top + 6) << "the dot does not sit low";
}

} // namespace
