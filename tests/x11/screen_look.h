// screen_look.h -- what the game's window shows, read off its pixels: the menu, the board and
// its chips, the TIME and SCORE line, a celebration, the name box and the top-ten table
//
// A driven session waits on these, never on a fixed pause: each answers for the latest picture
// that look_grab took, and knows the game's pictures and fonts from a data folder.
#pragma once

#include "bot.h"

int look_load(const char *data_dir); // the pictures and fonts; 0 when one cannot be read
int look_grab(void);                 // the window's picture now; 0 when there is none to read

enum { MENU_ITEMS = 4 };
int look_menu(void);                 // 1 to 4: the lit item, 5: the menu with none lit, 0: no menu
void look_menu_point(int item, int *x, int *y); // the middle of the item's hot zone
int look_board_face_down(void);      // the round's board with every chip showing its back
int look_chip_back(int col, int row);
void look_chip_face(int col, int row, Face *face);
void look_chip_point(int col, int row, int *x, int *y); // the middle of the chip
int look_score(void);                // the SCORE of the line under the board, -1 unreadable
int look_celebrating(void);          // the white flash or a combo's text is on the picture
int look_name_box(void);             // "ENTER YOUR NAME"
int look_name_shows(const char *upper_text); // the box's name starts with the text
int look_table(void);                // the top-ten table's title
const Frame *look_frame(void);
