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
void load_score_table(void); // table_font and the ten rows of scores.dat
void save_score_table(void); // rewrites the ten rows in place
void free_table_font(void);

// top_ten.cpp
void show_top_ten(void); // app_loop (SCORES) and record_high_score
void draw_score_table(void);
void wait_for_right_click(void);

// name_entry.cpp
extern char entry_name[NAME_LENGTH + 1];
extern int entry_length, entry_active, entry_row;
void record_high_score(void); // play_round, unless the round ended with QUIT_CODE
void enter_name(void);
void read_name_keys(void);
