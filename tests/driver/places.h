// places.h -- where things are on the game's 640 x 480 screen, taken from the game's own
// headers: the menu items, the chips, the TIME and SCORE line, the celebration's texts, the
// name box and the top-ten table
//
// A place that the game does not name (the middle of a hot zone, a chip's centre) is worked out
// here from what it does name, once, for every test and benchmark that points at the screen.
#pragma once

#include "app/app.h"
#include "game/game.h"
#include "scores/scores.h"

enum {
    VIEW_W = SCREEN_WIDTH,
    VIEW_H = SCREEN_HEIGHT,
    NUM_ITEMS = NUM_MENU_ITEMS,
    ITEM_PLAY = CHOICE_PLAY,
    ITEM_SCREEN_MODE = CHOICE_SCREEN_MODE,
    ITEM_SCORES = CHOICE_SCORES,
    ITEM_EXIT = CHOICE_EXIT,
    NUM_CHIPS = BOARD_COLS * BOARD_ROWS,
    CHIP_W = CHIP_WIDTH,
    CHIP_H = CHIP_HEIGHT,
    HUD_CELLS = 14,          // characters read of each half of the line under the board
    MAX_COMBO = NUM_FACES,   // the longest streak a board holds
};

void menu_item_point(int item, int *x, int *y); // item 1..4: the middle of its hot zone
int menu_line_y(int item);                     // the top of its line of text
const char *menu_item_text(int item);          // its words, blanks included

void chip_origin(int chip, int *x, int *y);    // chip = col + 8 * row: its top-left corner
void chip_point(int col, int row, int *x, int *y); // the middle of the chip

void name_box_point(int *x, int *y);           // the middle of the name box

const char *table_title(void);                 // the top-ten table's first line
int table_title_y(void);
