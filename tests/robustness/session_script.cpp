// session_script.cpp -- what a player does in the driven cases, and the tables around it
#include "session_script.h"
#include "game_run.h"

#include <string.h>

// Real milliseconds: the program runs on its own clock, and each wait leaves it room to spare.
#define AFTER_START "wait 20 sleep 300 "
#define ROUND_LOADS " sleep 2000 "      // PLAY to the first frame; the round drains clicks first
#define AFTER_PAIR " sleep 300 "
#define AFTER_CELEBRATION " sleep 3800 " // three seconds of celebration, then its drain
#define AFTER_MISS " sleep 1500 "        // one second with both faces up
#define TO_THE_MENU " sleep 2800 "       // the music fades out for 1.5 s

// The menu takes a press only when its release comes in a later look at the queue; on a busy
// machine both can arrive together and the press is no choice. A second press a little later
// makes the choice sure, and is harmless once it has been made: on the board it falls between
// two rows of chips, and after EXIT there is no window left to take it.
static std::string menu_choice(int item) { return menu_click(item) + " sleep 500 " + menu_click(item); }

static std::string mismatch(void)
{
    // The first chip of face 15 and the first of face 16 never match.
    std::string clicks;
    for (int face : {15, 16}) {
        int done = 0;
        for (int col = 0; col < 8 && !done; col++)
            for (int row = 0; row < 4 && !done; row++)
                if (known_faces[col][row] == face) {
                    clicks += (clicks.empty() ? "" : " sleep 150 ") + chip_click(col, row);
                    done = 1;
                }
    }
    return clicks;
}

// The table's right-button wait and the menu's EXIT are each asked for again a little later: a
// slow machine (or the slower SDL 1.2 runtime) may still be saving the table or fading the
// music when the first one comes. A spare right press is ignored by the menu; a spare EXIT
// finds no window.
static std::string ending(void)
{
    return " key Escape sleep 600 key a key b sleep 200 key Return sleep 1500 click 320 240 3"
           " sleep 1500 click 320 240 3" TO_THE_MENU +
           menu_choice(4) + " sleep 1500 " + menu_click(4) + " gone 20";
}

std::string short_session(void)
{
    deal_known_board();
    return AFTER_START + menu_choice(1) + ROUND_LOADS + pair_clicks(1) + AFTER_PAIR + pair_clicks(2) +
           AFTER_CELEBRATION + mismatch() + AFTER_MISS + ending();
}

std::string long_session(void)
{
    deal_known_board();
    std::string script = AFTER_START + menu_choice(1) + ROUND_LOADS + pair_clicks(1) + AFTER_PAIR;
    for (int face = 2; face <= 6; face++)
        script += pair_clicks(face) + AFTER_CELEBRATION;
    return script + ending();
}

std::string open_round_and_wait(void) { return AFTER_START + menu_choice(1) + " gone 30"; }
std::string open_scores_and_wait(void) { return AFTER_START + menu_choice(3) + " gone 30"; }

Rows default_rows(void)
{
    Rows rows;
    for (int row = 0; row < NUM_SCORE_ROWS; row++)
        rows.push_back(default_score_row(row));
    return rows;
}

ScoreEntry row_of(const char *name, int time, int score)
{
    ScoreEntry entry;
    memset(entry.name, ' ', NAME_LENGTH);
    memcpy(entry.name, name, strnlen(name, NAME_LENGTH));
    entry.time = time;
    entry.score = score;
    return entry;
}

std::vector<unsigned char> file_of(const Rows &rows)
{
    std::vector<unsigned char> bytes(rows.size() * SCORE_RECORD_SIZE);
    for (size_t row = 0; row < rows.size(); row++)
        encode_score_record(&rows[row], bytes.data() + row * SCORE_RECORD_SIZE);
    return bytes;
}

Rows rows_of(const std::vector<unsigned char> &bytes)
{
    Rows rows;
    for (size_t row = 0; row < NUM_SCORE_ROWS && (row + 1) * SCORE_RECORD_SIZE <= bytes.size(); row++) {
        ScoreEntry entry;
        decode_score_record(bytes.data() + row * SCORE_RECORD_SIZE, &entry);
        rows.push_back(entry);
    }
    return rows;
}

Rows beatable_rows(void)
{
    Rows rows = default_rows();
    rows[NUM_SCORE_ROWS - 1] = row_of("LAST", 65535, 0);
    return rows;
}

Rows with_result(Rows rows, int row, int score)
{
    rows.insert(rows.begin() + row, row_of("AB", 0, score));
    rows.resize(NUM_SCORE_ROWS);
    return rows;
}

static std::string row_text(const ScoreEntry &entry)
{
    return std::string((const char *)entry.name, NAME_LENGTH) + " " + std::to_string(entry.time) + " s " +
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
