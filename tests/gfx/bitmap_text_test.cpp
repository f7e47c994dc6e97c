// bitmap_text_test.cpp -- where draw_text puts each glyph, line breaks, odd characters, long texts
#include "headless.h"
#include "gfx/gfx.h"

#include <string.h>

// A font of 16 x 24 glyphs whose cells have distinct colours: a screen pixel tells which
// glyph landed there.
class BitmapTextTest : public HeadlessTest {
protected:
    SDL_Surface *font = nullptr;
    void SetUp() override
    {
        HeadlessTest::SetUp();
        std::string path = scratch_path("font16x24.T8");
        write_file(path, test_font_bytes(16, 24));
        font = load_t8(path.c_str());
        fill_surface(screen, 0, 0, 0);
    }
    void TearDown() override
    {
        SDL_FreeSurface(font);
        HeadlessTest::TearDown();
    }
    // The glyph cell whose colour fills the 16 x 24 box at (x, y), -1 for black, -2 mixed.
    int glyph_at(int x, int y)
    {
        Uint32 first = pixel_at(screen, x, y);
        for (int j = 0; j < 24; j++)
            for (int i = 0; i < 16; i++)
                if (pixel_at(screen, x + i, y + j) != first)
                    return -2;
        if (first == SDL_MapRGB(screen->format, 0, 0, 0))
            return -1;
        for (int cell = 0; cell < 91; cell++) {
            int r, g, b;
            glyph_colour(cell, &r, &g, &b);
            if (first == SDL_MapRGB(screen->format, (Uint8)r, (Uint8)g, (Uint8)b))
                return cell;
        }
        return -3;
    }
    int lit_pixels(void) { return pixels_not(screen, 0, 0, 640, 480, 0, 0, 0); }
};

TEST_F(BitmapTextTest, GlyphSizeComesFromTheImage)
{
    EXPECT_EQ(glyph_width(font), 16);
    EXPECT_EQ(glyph_height(font), 24);
}

TEST_F(BitmapTextTest, GlyphsSitSideBySideFromTheirCells)
{
    draw_text(font, 100, 50, "AB");
    EXPECT_EQ(glyph_at(100, 50), 'A' - 32); // copied from source x 528
    EXPECT_EQ(glyph_at(116, 50), 'B' - 32); // from source x 544
    EXPECT_EQ(lit_pixels(), 2 * 16 * 24);
}

TEST_F(BitmapTextTest, FormatsLikePrintf)
{
    draw_text(font, 0, 0, "%s%d", "z", -7);
    EXPECT_EQ(glyph_at(0, 0), 'z' - 32);
    EXPECT_EQ(glyph_at(16, 0), '-' - 32);
    EXPECT_EQ(glyph_at(32, 0), '7' - 32);
}

TEST_F(BitmapTextTest, CaretStartsANewLineAndDrawsItsOwnGlyphOneColumnLeft)
{
    draw_text(font, 100, 50, "A^B");
    EXPECT_EQ(glyph_at(100, 50), 'A' - 32);
    EXPECT_EQ(glyph_at(84, 74), '^' - 32);
    EXPECT_EQ(glyph_at(100, 74), 'B' - 32);
    EXPECT_EQ(lit_pixels(), 3 * 16 * 24);
}

TEST_F(BitmapTextTest, TwoCaretsLeaveAnEmptyLine)
{
    draw_text(font, 100, 50, "^^C");
    EXPECT_EQ(glyph_at(100, 50), -1);
    EXPECT_EQ(glyph_at(100, 74), -1);
    EXPECT_EQ(glyph_at(100, 98), 'C' - 32);
}

TEST_F(BitmapTextTest, CharactersWithoutAGlyphDrawNothingButTakeAColumn)
{
    const char *texts[] = {"A\tB", "A\nB", "A\x7f" "B", "A\xff" "B"};
    for (const char *text : texts) {
        fill_surface(screen, 0, 0, 0);
        draw_text(font, 200, 100, "%s", text);
        EXPECT_EQ(glyph_at(200, 100), 'A' - 32);
        EXPECT_EQ(glyph_at(216, 100), -1);
        EXPECT_EQ(glyph_at(232, 100), 'B' - 32) << "the newline does not break the line";
        EXPECT_EQ(lit_pixels(), 2 * 16 * 24);
    }
}

TEST_F(BitmapTextTest, EmptyTextDrawsNothing)
{
    draw_text(font, 10, 10, "%s", "");
    EXPECT_EQ(lit_pixels(), 0);
}

TEST_F(BitmapTextTest, TextIsClippedAtTheScreenEdges)
{
    draw_text(font, -8, 470, "AB");
    // 'A' shows only its right half, both glyphs only their top 10 rows.
    EXPECT_EQ(lit_pixels(), (8 + 16) * 10);
}

TEST_F(BitmapTextTest, OverLongTextIsCutToTheBuffer)
{
    char long_text[300];
    memset(long_text, 'W', sizeof long_text - 1);
    long_text[sizeof long_text - 1] = '\0';
    draw_text(font, 0, 0, "%s", long_text);
    // Forty glyphs fit the width; the rest would be clipped anyway, so count on the next
    // lines: a cut text never draws more than the buffer holds.
    fill_surface(screen, 0, 0, 0);
    char with_breaks[300];
    for (int i = 0; i < 299; i++)
        with_breaks[i] = (i % 10 == 9) ? '^' : 'W';
    with_breaks[299] = '\0';
    draw_text(font, 16, 0, "%s", with_breaks);
    int drawn = lit_pixels() / (16 * 24);
    EXPECT_EQ(drawn, TEXT_BUFFER_SIZE - 1);
}
