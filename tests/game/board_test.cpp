// board_test.cpp -- the deal, the chip and HUD drawing, the screen clear and the end test
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string>

#include "gfx/gfx.h"
#include "headless.h"
#include "round_probe.h"

class BoardTest : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        load_round_assets();
    }
    void TearDown() override
    {
        free_round_assets();
        HeadlessTest::TearDown();
    }
};

// ---- deal -------------------------------------------------------------------------------

TEST_F(BoardTest, DealHoldsEveryFaceTwiceAllFaceDown)
{
    const unsigned seeds[] = {1, 2, 77, (unsigned)FIXED_CALENDAR_SECOND, 1700000000u};
    for (unsigned seed : seeds) {
        SCOPED_TRACE(seed);
        // Leftovers of a previous round must not survive the deal.
        for (auto &column : board)
            for (Cell &cell : column)
                cell = Cell{5, 1, 1};
        turn_state = 2;

        srand(seed);
        fill_board();

        int count[NUM_FACES + 1] = {0};
        for (auto &column : board)
            for (Cell &cell : column) {
                ASSERT_GE(cell.face, 1);
                ASSERT_LE(cell.face, NUM_FACES);
                count[cell.face]++;
                EXPECT_EQ(cell.face_up, 0);
                EXPECT_EQ(cell.matched, 0);
            }
        for (int face = 1; face <= NUM_FACES; face++)
            EXPECT_EQ(count[face], 2) << "face " << face;
        EXPECT_EQ(turn_state, 0);
        EXPECT_EQ(all_matched(), 0);
    }
}

// The layout of the pinned calendar second, the seed of the replays. A change here means every
// recorded replay has a different board.
static const char FIXED_SECOND_LAYOUT[] =
    "08. 12. 01. 09. 10. 14. 13. 05.\n"
    "06. 04. 11. 16. 04. 14. 06. 02.\n"
    "15. 01. 05. 02. 13. 08. 03. 16.\n"
    "07. 10. 12. 09. 15. 03. 07. 11.\n";

TEST_F(BoardTest, SameSecondGivesSameLayout)
{
    set_fake_calendar(FIXED_CALENDAR_SECOND);
    deal_board();
    std::string first = board_text();
    EXPECT_EQ(first, FIXED_SECOND_LAYOUT);

    rand(); // whatever ran in between does not matter: the deal seeds again
    deal_board();
    EXPECT_EQ(board_text(), first);

    set_fake_calendar(1000001);
    deal_board();
    EXPECT_NE(board_text(), first);
}

// Each attempt draws the column, then the row. On an empty board the first attempt always
// lands, so face 1 sits where the first two rand() values point; this seed tells the two
// orders apart.
TEST_F(BoardTest, ColumnIsDrawnBeforeRow)
{
    unsigned seed = 1;
    int a, b;
    for (;; seed++) {
        srand(seed);
        a = rand();
        b = rand();
        if (a % BOARD_COLS != b % BOARD_COLS || b % BOARD_ROWS != a % BOARD_ROWS)
            break;
    }
    srand(seed);
    fill_board();
    EXPECT_EQ(board[a % BOARD_COLS][b % BOARD_ROWS].face, 1);
    EXPECT_NE(board[b % BOARD_COLS][a % BOARD_ROWS].face, 1);
}

// ---- drawing ----------------------------------------------------------------------------

// Whether the 64 x 96 picture at (x, y) is cell `cell` of the chip sheet, with the sheet's
// green showing the fill colour through.
static int chip_mismatches(int x, int y, int cell, Uint32 fill)
{
    Uint32 key = chip_sheet->format->colorkey;
    int bad = 0;
    for (int j = 0; j < CHIP_HEIGHT; j++)
        for (int i = 0; i < CHIP_WIDTH; i++) {
            Uint32 sheet = pixel_at(chip_sheet, i, CHIP_HEIGHT * cell + j);
            Uint32 expected = sheet == key ? fill : sheet;
            if (pixel_at(screen, x + i, y + j) != expected)
                bad++;
        }
    return bad;
}

TEST_F(BoardTest, ChipSheetHasDistinctBackAndFaces)
{
    ASSERT_EQ(chip_sheet->w, CHIP_WIDTH);
    ASSERT_GE(chip_sheet->h, CHIP_HEIGHT * (NUM_FACES + 1));
    ASSERT_TRUE(chip_sheet->flags & SDL_SRCCOLORKEY);
    // Draw the back once, then check that no face looks like it, or the tests below prove nothing.
    fill_surface(screen, 255, 0, 255);
    SDL_Rect source = {0, 0, CHIP_WIDTH, CHIP_HEIGHT};
    SDL_Rect destination = {0, 0, 0, 0};
    SDL_BlitSurface(chip_sheet, &source, screen, &destination);
    Uint32 fill = SDL_MapRGB(screen->format, 255, 0, 255);
    for (int face = 1; face <= NUM_FACES; face++)
        EXPECT_GT(chip_mismatches(0, 0, face, fill), 0) << "face " << face;
}

TEST_F(BoardTest, DrawsBacksFacesAndMatchedChipsInPlace)
{
    set_test_board(KNOWN_FACES);
    board[0][0].face = 16;               // face down: the back, whatever the face
    board[1][0].face = 16;
    board[1][0].face_up = 1;             // face 16 from y 1536
    board[7][3].matched = 1;             // matched but not yet up: drawn up, and kept up
    fill_surface(screen, 255, 0, 255);
    Uint32 fill = SDL_MapRGB(screen->format, 255, 0, 255);

    draw_board(screen);

    EXPECT_EQ(chip_mismatches(36, 8, 0, fill), 0);
    EXPECT_EQ(chip_mismatches(108, 8, 16, fill), 0);
    EXPECT_EQ(chip_mismatches(540, 320, KNOWN_FACES[3][7], fill), 0);
    EXPECT_EQ(board[7][3].face_up, 1);
    EXPECT_EQ(board[0][0].face_up, 0);
    for (int row = 0; row < BOARD_ROWS; row++)
        for (int col = 2; col < BOARD_COLS; col++)
            if (!(col == 7 && row == 3)) {
                EXPECT_EQ(chip_mismatches(72 * col + 36, 104 * row + 8, 0, fill), 0) << col << "," << row;
            }

    // Margins and gaps stay untouched: the last chip ends at x 603 and y 415.
    EXPECT_EQ(pixels_not(screen, 0, 0, 36, 416, 255, 0, 255), 0);
    EXPECT_EQ(pixels_not(screen, 604, 0, 36, 416, 255, 0, 255), 0);
    EXPECT_EQ(pixels_not(screen, 100, 0, 8, 416, 255, 0, 255), 0);
    EXPECT_EQ(pixels_not(screen, 0, 104, 640, 8, 255, 0, 255), 0);
    EXPECT_EQ(pixels_not(screen, 0, 416, 640, 36, 255, 0, 255), 0);
    // The HUD line is drawn too, with opaque glyph cells.
    EXPECT_GT(pixels_not(screen, 10, 452, 200, glyph_height(hud_font), 255, 0, 255), 0);
}

TEST_F(BoardTest, ClearScreenPaintsEverythingBlack)
{
    fill_surface(screen, 200, 100, 50);
    clear_screen();
    EXPECT_EQ(pixels_not(screen, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, 0, 0, 0), 0);
}

// ---- HUD --------------------------------------------------------------------------------

// Reads back text drawn in the test font, whose every cell has its own colour.
static std::string text_on_screen(int x, int y, int width, int height)
{
    std::string text;
    for (int column = 0; x + column * width < SCREEN_WIDTH; column++) {
        Uint32 pixel = pixel_at(screen, x + column * width + width / 2, y + height / 2);
        int found = -1;
        for (int cell = 0; cell < FONT_GLYPHS && found < 0; cell++) {
            int r, g, b;
            glyph_colour(cell, &r, &g, &b);
            if (pixel == SDL_MapRGB(screen->format, (Uint8)r, (Uint8)g, (Uint8)b))
                found = cell;
        }
        if (found < 0)
            break;
        text += (char)(FONT_FIRST_CHAR + found);
    }
    return text;
}

struct HudCase {
    double round_time;
    int score;
    const char *time_text;
    const char *score_text;
};

TEST_F(BoardTest, HudShowsMinutesSecondsAndScore)
{
    const HudCase cases[] = {
        {0.0, 0, "TIME: 0:00", "SCORE: 0"},
        {9.99, 10, "TIME: 0:09", "SCORE: 10"},
        {10.0, 50, "TIME: 0:10", "SCORE: 50"},
        {59.99, 120, "TIME: 0:59", "SCORE: 120"},
        {60.0, 220, "TIME: 1:00", "SCORE: 220"},
        {65.5, 350, "TIME: 1:05", "SCORE: 350"},
        {600.0, 3760, "TIME: 10:00", "SCORE: 3760"},
        {3599.99, 7, "TIME: 59:59", "SCORE: 7"},
    };
    const int width = 8, height = 10;
    std::string path = scratch_path("hud_test_font.T8");
    write_file(path, test_font_bytes(width, height));
    SDL_Surface *real_font = hud_font;
    hud_font = load_t8(path.c_str());

    for (const HudCase &c : cases) {
        SCOPED_TRACE(c.round_time);
        round_time = c.round_time;
        score = c.score;
        fill_surface(screen, 0, 0, 0);
        draw_hud();
        // The two texts are far enough apart to read each up to the black between them.
        EXPECT_EQ(text_on_screen(10, 452, width, height), c.time_text);
        EXPECT_EQ(text_on_screen(300, 452, width, height), c.score_text);
    }

    SDL_FreeSurface(hud_font);
    hud_font = real_font;
}

// ---- end test ---------------------------------------------------------------------------

TEST_F(BoardTest, AllMatchedOnlyWhenEveryCellIs)
{
    set_test_board(KNOWN_FACES);
    EXPECT_EQ(all_matched(), 0);
    for (auto &column : board)
        for (Cell &cell : column)
            cell.matched = 1;
    EXPECT_EQ(all_matched(), 1);
    const int left_open[][2] = {{0, 0}, {7, 3}, {3, 2}};
    for (auto &open : left_open) {
        board[open[0]][open[1]].matched = 0;
        EXPECT_EQ(all_matched(), 0) << open[0] << "," << open[1];
        board[open[0]][open[1]].matched = 1;
    }
}
