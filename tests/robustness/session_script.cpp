// session_script.cpp -- what a player does in the driven cases, and the tables around it
#include "session_script.h"
#include "game_run.h"
#include "places.h"

// Each step waits on what the window shows before the next one: the menu, the board, a chip's
// face, the score after a pair with its celebration over, the name box, the table. The bounds
// only ever fail a case.
#define B " " WAIT_BOUND " "

// The menu answers a press held until its answer shows (xdrive's choose).
static std::string menu_choice(int item) { return "menu" B "choose " + std::to_string(item) + B; }

// The first chip of face 15 and the first of face 16 never match: both faces show for the
// pause, then both turn back, and only then does the round take input again.
static std::string mismatch(void)
{
    int fifteen[2][2] = {{0, 0}, {0, 0}}, sixteen[2][2] = {{0, 0}, {0, 0}};
    chips_of(15, fifteen);
    chips_of(16, sixteen);
    return turn_chip(fifteen[0][0], fifteen[0][1]) + " " + chip_click(sixteen[0][0], sixteen[0][1]) + " turn " +
           std::to_string(fifteen[0][0]) + " " + std::to_string(fifteen[0][1]) + " " + std::to_string(sixteen[0][0]) +
           " " + std::to_string(sixteen[0][1]) + B;
}

// Escape, the name "AB" where the result makes the table, the table, its right press (anywhere:
// the middle of the picture), the menu again once the music has faded, EXIT.
static std::string ending(void)
{
    return " key Escape name AB" B "table" B "click " + std::to_string(VIEW_W / 2) + " " + std::to_string(VIEW_H / 2) +
           " 3 " + menu_choice(4) + "gone" B;
}

// The score after each pair of a streak: 10 for the pair, 30 for each pair before it.
static int streak_score(int pairs) { return 10 * pairs + 30 * pairs * (pairs - 1) / 2; }

static std::string start_round(void) { return "wait" B + menu_choice(1) + "board" B; }

std::string short_session(void)
{
    deal_known_board();
    return start_round() + pair_clicks(1, streak_score(1)) + " " + pair_clicks(2, streak_score(2)) + " " + mismatch() +
           ending();
}

std::string long_session(void)
{
    deal_known_board();
    std::string script = start_round();
    for (int face = 1; face <= 6; face++)
        script += pair_clicks(face, streak_score(face)) + " ";
    return script + ending();
}

// Where a picture the choice needs is spoiled, the game ends with the loader's message and the
// window goes.
std::string open_round_and_wait(void) { return "wait" B + menu_choice(1) + "gone" B; }
std::string open_scores_and_wait(void) { return "wait" B + menu_choice(3) + "gone" B; }

Rows default_rows(void)
{
    Rows rows;
    for (int row = 0; row < NUM_SCORE_ROWS; row++)
        rows.push_back(default_score_row(row));
    return rows;
}

Rows beatable_rows(void)
{
    Rows rows = default_rows();
    rows[NUM_SCORE_ROWS - 1] = make_row("LAST", 65535, 0);
    return rows;
}

Rows with_result(Rows rows, int row, int score)
{
    rows.insert(rows.begin() + row, make_row("AB", 0, score));
    rows.resize(NUM_SCORE_ROWS);
    return rows;
}

static std::string row_text(const ScoreEntry &entry)
{
    return name_text(entry.name) + " " + std::to_string(entry.time) + " s " +
           std::to_string(entry.score) + " points";
}

std::string table_difference(const Rows &want, const Rows &got, int result_row)
{
    if (got.size() != want.size())
        return "the file holds " + std::to_string(got.size()) + " whole rows";
    std::string text;
    for (size_t row = 0; row < want.size(); row++) {
        ScoreEntry expected = want[row];
        if ((int)row == result_row && got[row].time >= 1 && got[row].time <= 120)
            expected.time = got[row].time; // the round's length in real seconds
        if (row_text(expected) != row_text(got[row]))
            text += "row " + std::to_string(row) + ": want " + row_text(want[row]) + ", got " + row_text(got[row]) + "\n";
    }
    return text;
}
