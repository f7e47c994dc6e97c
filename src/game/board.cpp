// board.cpp -- placeholder until this part lands
#include "game/game.h"
Cell board[BOARD_COLS][BOARD_ROWS];
void deal_board(void) {}
void fill_board(void) {}
void clear_screen(void) {}
void draw_board(SDL_Surface *) {}
void draw_hud(void) {}
int all_matched(void) { return 0; }
