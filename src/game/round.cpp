// round.cpp -- placeholder until this part lands
#include "game/game.h"
#include "app/app.h"
int score, combo, turn_state, first_col, first_row;
double round_time, effect_timer;
int play_round(void) { return INPUT_ESCAPE; }
int round_step(int) { return 0; }
int poll_round_events(void) { return 0; }
void handle_click(void) {}
