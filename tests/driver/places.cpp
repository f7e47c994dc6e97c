// places.cpp -- where things are on the game's screen, worked out from the game's own constants
#include "places.h"

// Menu items count from 1, the tables from 0; item 0 would read before the array.
void menu_item_point(int item, int *x, int *y)
{
    const HotZone *zone = &menu_hot_zones[item - 1];
    *x = (zone->left + zone->right) / 2;
    *y = (zone->top + zone->bottom) / 2;
}

int menu_line_y(int item) { return MENU_Y + MENU_SPACING * (item - 1); }

const char *menu_item_text(int item) { return menu_items[item - 1]; }

// Chips count from 0, left to right and then down, so the remainder is the column and the quotient
// the row.
void chip_origin(int chip, int *x, int *y)
{
    *x = BOARD_LEFT + CHIP_STEP_X * (chip % BOARD_COLS);
    *y = BOARD_TOP + CHIP_STEP_Y * (chip / BOARD_COLS);
}

void chip_point(int col, int row, int *x, int *y)
{
    // Needs col below BOARD_COLS, or the point wraps into the next row.
    chip_origin(col + BOARD_COLS * row, x, y);
    *x += CHIP_WIDTH / 2;
    *y += CHIP_HEIGHT / 2;
}

void name_box_point(int *x, int *y)
{
    *x = NAME_BOX_X + NAME_BOX_W / 2;
    *y = NAME_BOX_Y + NAME_BOX_H / 2;
}

const char *table_title(void) { return table_lines[0].text; }

int table_title_y(void) { return table_lines[0].y; }
