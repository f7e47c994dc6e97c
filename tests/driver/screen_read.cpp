// screen_read.cpp -- which of the game's screens the picture shows, read off its pixels with the
// game's own fonts and pictures at the game's own places
#include "driver.h"

#include <stdio.h>

int sees_menu(const Frame *f, const GameArt *a)
{
    int lit = 0;
    for (int item = 1; item <= NUM_ITEMS; item++) {
        int y = menu_line_y(item);
        if (text_shown(f, &a->menu_lit, MENU_X, y, menu_item_text(item)))
            lit = lit ? -1 : item;
        else if (!text_shown(f, &a->menu_dim, MENU_X, y, menu_item_text(item)))
            return 0;
    }
    if (lit < 0)
        return 0; // two lit items: a picture between two menus
    return lit ? lit : MENU_NONE_LIT;
}

int sees_board_face_down(const Frame *f, const GameArt *a)
{
    for (int chip = 0; chip < NUM_CHIPS; chip++)
        if (!chip_shows_back(f, &a->sheet, chip))
            return 0;
    return 1;
}

int sees_score(const Frame *f, const GameArt *a)
{
    int seconds, score;
    return read_hud(f, &a->hud, &seconds, &score) ? score : -1;
}

int sees_celebration(const Frame *f, const GameArt *a)
{
    // The one white frame: a grid of points across the screen, all white.
    int white = 1;
    for (int y = 4; y < VIEW_H && white; y += 59)
        for (int x = 4; x < VIEW_W && white; x += 79)
            white = f->px[y][x] == 0xFFFF;
    if (white)
        return 1;
    for (int combo = 2; combo <= MAX_COMBO; combo++) {
        char line[16];
        snprintf(line, sizeof line, "%dX Combo", combo);
        if (text_shown(f, &a->bonus, PRAISE_X, COMBO_LINE_Y, line))
            return 1;
    }
    return 0;
}

int sees_name_box(const Frame *f, const GameArt *a)
{
    return text_shown(f, &a->table, NAME_PROMPT_X, NAME_PROMPT_Y, "ENTER YOUR NAME");
}

int sees_name(const Frame *f, const GameArt *a, const char *upper_text)
{
    return text_shown(f, &a->table, NAME_TEXT_X, NAME_TEXT_Y, upper_text);
}

int sees_table(const Frame *f, const GameArt *a)
{
    return text_shown(f, &a->table, TABLE_LINE_X, table_title_y(), table_title());
}
