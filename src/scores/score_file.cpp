// score_file.cpp -- placeholder until this part lands
#include "scores/scores.h"
ScoreTable score_table;
SDL_Surface *table_font;
void load_score_table(void) {}
void save_score_table(void) {}
void free_table_font(void) {}
