// scores_fixture.h -- a scratch data directory with a score file and a font the tests can read back
#pragma once

#include <string>
#include <vector>

#include "headless.h"
#include "score_codec.h" // make_row, name_text, score_bytes: the rows encoded by hand
#include "scores/scores.h"

// The test font's glyph cell: every character fills its cell with its own colour.
#define TEST_GLYPH_W 16
#define TEST_GLYPH_H 20

// scores.dat of the data directory in use.
std::string scores_path(void);
void write_scores(const std::vector<unsigned char> &bytes);
void write_score_rows(const std::vector<ScoreEntry> &rows);
std::vector<unsigned char> read_scores(void);               // empty when the file is missing
std::vector<unsigned char> record_bytes(const char *name, int time_hi, int time_lo, int s0, int s1, int s2);

// Writes the test font as fonts/score2.T8 of the data directory in use.
void install_test_font(void);
// The characters the test font drew at (x, y), left to right, up to the first cell that shows
// no glyph colour (or max characters).
std::string screen_text(int x, int y, int max = 40);
// Every text of the top-ten screen, one line each: the six fixed lines, then per row the name,
// time and score between bars.
std::string screen_table(void);

// SDL up, a scratch copy of the data directory holding the test font and a known score file;
// a time limit of SCRIPT_GRACE_MS past the scripted input.
class ScoresTest : public HeadlessTest {
protected:
    void SetUp() override;
    std::vector<ScoreEntry> rows; // what SetUp wrote to scores.dat
};

// The top-ten screen as screen_table reads it: the three fixed lines above the rows, the three
// below them, and the rows that ScoresTest's SetUp writes, as the table shows them.
#define TABLE_TOP_LINES                   \
    "   QUORBILATRIXON     TOP TEN    \n" \
    "NAME           TIME        SCORE \n" \
    "---------------------------------\n"
#define TABLE_BOTTOM_LINES                \
    "---------------------------------\n" \
    "    PRESS RIGHT MOUSE BUTTON     \n" \
    "            TO RETURN            \n"
#define SET_UP_ROWS_SHOWN    \
    "ALPHA     |1:40|1000\n" \
    "BRAVO     |1:50|900\n"  \
    "CHARLIE   |2:00|800\n"  \
    "DELTA     |2:10|700\n"  \
    "ECHO      |1:00|600\n"  \
    "FOXTROT   |2:30|500\n"  \
    "GOLF      |2:40|400\n"  \
    "HOTEL     |2:50|300\n"  \
    "INDIA     |3:00|200\n"  \
    "JULIETT   |3:10|100\n"
