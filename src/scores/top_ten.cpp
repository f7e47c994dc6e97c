// top_ten.cpp -- placeholder until this part lands
#include "scores/scores.h"
void show_top_ten(void) {}
void draw_score_table(void) {}
void wait_for_right_click(void) {}
