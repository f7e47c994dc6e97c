// scores.h -- high scores: the score file, the top-ten screen and the name entry
#pragma once

#include <SDL.h>

#define NUM_SCORE_ROWS 10
#define NAME_LENGTH 10
#define SCORE_RECORD_SIZE 15
#define SCORE_FILE_SIZE (NUM_SCORE_ROWS * SCORE_RECORD_SIZE)

// score_file.cpp
struct ScoreEntry {
    unsigned char name[NAME_LENGTH]; // no terminator; all ten bytes count
    int time;                        // whole seconds
    int score;                       // points
};
// The ten best results, best first, as three parallel arrays indexed by row.
struct ScoreTable {
    unsigned char names[NUM_SCORE_ROWS][NAME_LENGTH];
    int times[NUM_SCORE_ROWS];
    int scores[NUM_SCORE_ROWS];
};
extern ScoreTable score_table;
extern SDL_Surface *table_font;
// table_font (green keyed) and the ten rows of scores.dat; rows the file cannot give (missing,
// unreadable or short file) come from the default table. Both high-score screens, first.
void load_score_table(void);
// Rewrites the ten rows in place (bytes beyond them kept), creating a missing file. A failure
// is one line on standard error; the game goes on. enter_name, after a row changed.
void save_score_table(void);
void free_table_font(void); // both high-score screens, last
ScoreEntry score_row(int row);                        // one row of score_table as a record
void set_score_row(int row, const ScoreEntry *entry); // and back

// score_record.cpp -- the byte layout of scores.dat; needs no SDL, so other programs can share it
// Big-endian: ten name bytes, the time in 16 bits, the score in 24 bits; out-of-range values
// keep their low bits.
void encode_score_record(const ScoreEntry *entry, unsigned char record[SCORE_RECORD_SIZE]);
void decode_score_record(const unsigned char record[SCORE_RECORD_SIZE], ScoreEntry *entry);
// A name copied like a string bounded to ten bytes: stops at a zero byte, fills the rest with
// zeros. The shift and store of the name entry, and the table's name buffer.
void copy_name(unsigned char *to, const unsigned char *from);

// default_scores.cpp -- the ten rows of a fresh scores.dat, best first
ScoreEntry default_score_row(int row);
void default_score_file(unsigned char bytes[SCORE_FILE_SIZE]); // the whole 150-byte file

// top_ten.cpp
#define NUM_TABLE_LINES 6 // the fixed lines: title, heading, rules, the right-button hint
#define TABLE_LINE_X 20   // left of every fixed line
#define TABLE_NAME_X 5    // the columns of the ten rows
#define TABLE_TIME_X 290
#define TABLE_SCORE_X 510
#define TABLE_FIRST_ROW_Y 100
#define TABLE_ROW_STEP_Y 25
struct TableLine {
    int y;
    const char *text; // 33 characters each
};
extern const TableLine table_lines[NUM_TABLE_LINES]; // the title first
void show_top_ten(void);     // app_loop (SCORES) and record_high_score
void paint_gradient(void);   // the screen-filling backdrop, one line at a time
void draw_score_table(void); // the fixed lines and ten rows in table_font, then a flip
void wait_for_right_click(void); // until a right press; keeps a round's music going

// name_entry.cpp
// The white box and its black inside, 3 pixels in on every side.
#define NAME_BOX_X 175
#define NAME_BOX_Y 220
#define NAME_BOX_W 290
#define NAME_BOX_H 52
#define NAME_BOX_BORDER 3
#define NAME_PROMPT_X (NAME_BOX_X + NAME_BOX_BORDER + 10) // "ENTER YOUR NAME"
#define NAME_PROMPT_Y (NAME_BOX_Y + NAME_BOX_BORDER + 5)
#define NAME_TEXT_X (NAME_BOX_X + NAME_BOX_BORDER + 51)   // the name as typed
#define NAME_TEXT_Y (NAME_BOX_Y + NAME_BOX_BORDER + 24)
extern char entry_name[NAME_LENGTH + 1];
extern int entry_length, entry_active, entry_row;
void record_high_score(void); // play_round, unless the round ended with QUIT_CODE
void enter_name(void);        // score and round_time into the table if they beat a row
void read_name_keys(void);    // drains the queue, applying key presses to the name
