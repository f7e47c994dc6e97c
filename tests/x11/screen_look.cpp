// screen_look.cpp -- what the game's window shows, read off its pixels
#include "screen_look.h"

#include <stdio.h>
#include <string.h>

#include <string>

// Answers questions about the game's screen by matching one stored picture against the game's own
// art and fonts. look_load has to succeed first, then look_grab fills the shared frame that the
// other checks read. None of them grabs for itself, so a caller that polls must call look_grab
// before each round of questions, and answers taken between two grabs describe the same picture.
enum {
    MENU_X = 166, MENU_Y = 200, MENU_SPACING = 35,
    BONUS_X = 208, COMBO_Y = 240, MAX_COMBO = 16,
    BOX_TITLE_X = 188, BOX_TITLE_Y = 228, BOX_NAME_X = 229, BOX_NAME_Y = 247,
    TABLE_TITLE_X = 20, TABLE_TITLE_Y = 25,
};

static const char *const menu_words[MENU_ITEMS] = {"    PLAY   ", "SCREEN MODE", "   SCORES  ",
                                                   "    EXIT   "};
// The middle of each item's hot zone.
static const int menu_points[MENU_ITEMS][2] = {{334, 213}, {320, 248}, {334, 283}, {334, 318}};

static Art sheet;
static BitmapFont menu_lit, menu_dim, hud, bonus, table;
static Frame frame;

int look_load(const char *data_dir)
{
    std::string data = std::string(data_dir) + "/";
    // The chain stops at the first file that cannot be read, leaving the later fonts unloaded, so
    // a 0 here rules out the picture checks.
    return load_art(data + "gfx/chips.T8", 1, &sheet) && load_font(data + "fonts/menu_a.T8", 1, &menu_lit) &&
           load_font(data + "fonts/menu_i.T8", 1, &menu_dim) && load_font(data + "fonts/score.T8", 0, &hud) &&
           load_font(data + "fonts/bonus.T8", 1, &bonus) && load_font(data + "fonts/score2.T8", 1, &table);
}

int look_grab(void) { return view_grab(&frame); }

const Frame *look_frame(void) { return &frame; }

int look_menu(void)
{
    int lit = 0;
    for (int i = 0; i < MENU_ITEMS; i++) {
        int y = MENU_Y + MENU_SPACING * i;
        // An item must match in the lit or the dim font, or this is no menu. A second lit item
        // turns lit into -1, and a third keeps it there. With only item 3 lit, matched at y = 200
        // + 35 * 2 = 270, lit ends as 3.
        if (text_shown(&frame, &menu_lit, MENU_X, y, menu_words[i]))
            lit = lit ? -1 : i + 1;
        else if (!text_shown(&frame, &menu_dim, MENU_X, y, menu_words[i]))
            return 0;
    }
    if (lit < 0)
        return 0; // two lit items: a picture between two menus
    return lit ? lit : MENU_ITEMS + 1;
}

// Items count from 1 to MENU_ITEMS; look_menu's 5, for no lit item, must not be passed here.
void look_menu_point(int item, int *x, int *y)
{
    *x = menu_points[item - 1][0];
    *y = menu_points[item - 1][1];
}

int look_board_face_down(void)
{
    for (int chip = 0; chip < NUM_CHIPS; chip++)
        if (!chip_shows_back(&frame, &sheet, chip))
            return 0;
    return 1;
}

int look_chip_back(int col, int row) { return chip_shows_back(&frame, &sheet, col + BOARD_COLS * row); }

void look_chip_face(int col, int row, Face *face) { read_face(&frame, col + BOARD_COLS * row, face); }

void look_chip_point(int col, int row, int *x, int *y)
{
    chip_origin(col + BOARD_COLS * row, x, y);
    *x += CHIP_W / 2;
    *y += CHIP_H / 2;
}

int look_score(void)
{
    int seconds, score;
    return read_hud(&frame, &hud, &seconds, &score) ? score : -1;
}

int look_celebrating(void)
{
    int white = 1;
    // Samples a coarse grid, and the first point that is not full white ends both loops.
    for (int y = 4; y < VIEW_H && white; y += 59)
        for (int x = 4; x < VIEW_W && white; x += 79)
            white = frame.px[y][x] == 0xFFFF;
    if (white)
        return 1;
    for (int combo = 2; combo <= MAX_COMBO; combo++) {
        char line[16];
        snprintf(line, sizeof line, "%dX Combo", combo);
        if (text_shown(&frame, &bonus, BONUS_X, COMBO_Y, line))
            return 1;
    }
    return 0;
}

int look_name_box(void) { return text_shown(&frame, &table, BOX_TITLE_X, BOX_TITLE_Y, "ENTER YOUR NAME"); }

int look_name_shows(const char *upper_text)
{
    return text_shown(&frame, &table, BOX_NAME_X, BOX_NAME_Y, upper_text);
}

int look_table(void)
{
    return text_shown(&frame, &table, TABLE_TITLE_X, TABLE_TITLE_Y, "   QUORBILATRIXON     TOP TEN    ");
}
