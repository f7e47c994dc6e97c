// scores_fixture.cpp -- a scratch data directory with a score file and a font the tests can read back
#include "scores_fixture.h"

#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include "app/app.h"
#include "gfx/gfx.h"

std::string scores_path(void) { return data_file("scores.dat"); }

void write_scores(const std::vector<unsigned char> &bytes) { write_file(scores_path(), bytes); }

void write_score_rows(const std::vector<ScoreEntry> &rows) { write_scores(score_bytes(rows)); }

std::vector<unsigned char> read_scores(void) { return read_all(scores_path()); }

// Lays out a raw 15-byte record: ten of name, two of time, three of score, the bytes in the order
// given. Each value is cut to its low eight bits, so 256 becomes 0.
std::vector<unsigned char> record_bytes(const char *name, int time_hi, int time_lo, int s0, int s1, int s2)
{
    ScoreEntry e = make_row(name, 0, 0);
    std::vector<unsigned char> bytes(e.name, e.name + NAME_LENGTH);
    for (int b : {time_hi, time_lo, s0, s1, s2})
        bytes.push_back((unsigned char)b);
    return bytes;
}

void install_test_font(void)
{
    mkdir(data_file("fonts"), 0700);
    write_file(data_file("fonts/score2.T8"), test_font_bytes(TEST_GLYPH_W, TEST_GLYPH_H));
}

static int glyph_at(int x, int y)
{
    Uint32 pixel = pixel_at(screen, x, y);
    for (int cell = 0; cell < FONT_GLYPHS; cell++) {
        int r, g, b;
        glyph_colour(cell, &r, &g, &b);
        // Colours are compared as the screen's own pixel values, so the loss of low bits on a
        // 16-bit screen hits both sides alike. If two cells map to the same value, the lower one
        // wins.
        if (SDL_MapRGB(screen->format, (Uint8)r, (Uint8)g, (Uint8)b) == pixel)
            return cell;
    }
    return -1;
}

std::string screen_text(int x, int y, int max)
{
    std::string text;
    for (int column = 0; column < max; column++) {
        // Samples the middle of each cell: from x 229 the columns are read at 237, 253 and so on.
        // The space has a colour of its own, so a name's padding is read as text.
        int cx = x + column * TEST_GLYPH_W + TEST_GLYPH_W / 2;
        if (cx >= screen->w)
            break;
        int cell = glyph_at(cx, y + TEST_GLYPH_H / 2);
        if (cell < 0)
            break;
        text += (char)(32 + cell);
    }
    return text;
}

std::string screen_table(void)
{
    std::string out;
    for (int y : {25, 55, 75})
        out += screen_text(20, y) + "\n";
    for (int row = 0; row < NUM_SCORE_ROWS; row++) {
        int y = 100 + 25 * row;
        out += screen_text(5, y) + "|" + screen_text(290, y) + "|" + screen_text(510, y) + "\n";
    }
    for (int y : {400, 425, 450})
        out += screen_text(20, y) + "\n";
    return out;
}

void ScoresTest::SetUp()
{
    HeadlessTest::SetUp();
    limit_time_after_script(SCRIPT_GRACE_MS); // a wait that misses its right button fails soon
    // Must precede both writes below, which go to the data directory in use.
    use_scratch_data_dir();
    install_test_font();
    // The tie cases in the tests rely on these figures, and SET_UP_ROWS_SHOWN repeats them as
    // text, so change all of them together.
    rows = {
        make_row("ALPHA", 100, 1000), make_row("BRAVO", 110, 900),  make_row("CHARLIE", 120, 800),
        make_row("DELTA", 130, 700),  make_row("ECHO", 60, 600),    make_row("FOXTROT", 150, 500),
        make_row("GOLF", 160, 400),   make_row("HOTEL", 170, 300),  make_row("INDIA", 180, 200),
        make_row("JULIETT", 190, 100),
    };
    write_score_rows(rows);
}
