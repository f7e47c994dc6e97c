// steps.cpp -- a player's moves on the game's screens, each watching the picture until the game
// has answered: the menu's held press, a chip's steady face, a name typed letter by letter
#include "driver.h"

#include <ctype.h>
#include <stdio.h>

// Plays the game through its screen: each move sends pointer or key events, then grabs frames into
// the one shared sight until the picture shows the answer or the bound runs out. sight_load must
// fill the art before a move reads the screen, and set_look can swap the source of the frames.
Sight sight;

static int (*grab_picture)(Frame *f) = view_grab;

int sight_load(const std::string &data_dir) { return load_game_art(data_dir, &sight.art); }

int look(void) { return grab_picture(&sight.frame); }

void set_look(int (*grab)(Frame *f)) { grab_picture = grab ? grab : view_grab; }

int hover_item(int item, double bound)
{
    int x, y;
    menu_item_point(item, &x, &y);
    view_point(x, y);
    return wait_until([&] { return look() && sees_menu(&sight.frame, &sight.art) == item; }, bound, 0.003);
}

// For a picture placed or scaled elsewhere on the screen: the point goes through picture_point,
// and the caller's lit decides when the item is lit.
int hover_item_at(const Placement &p, int item, const std::function<int()> &lit, double bound)
{
    int x, y, sx, sy;
    menu_item_point(item, &x, &y);
    picture_point(p, x, y, &sx, &sy);
    screen_point(sx, sy);
    return wait_until(lit, bound, 0.003);
}

// Any change counts: the window gone, no picture to grab, a frame that does not read as the menu,
// or a switch of screen mode.
int menu_answered(int was_full_screen)
{
    return !view_shown() || !look() || sees_menu(&sight.frame, &sight.art) == 0 ||
           view_full_screen() != was_full_screen;
}

int hold_press(int button, const std::function<int()> &answered, double bound)
{
    view_press(button);
    int ok = wait_until(answered, bound, 0.003);
    // Released on a timeout too, so no button stays down for the next move.
    view_release(button);
    return ok;
}

// The held press once the hover has lit the item, saying on standard error which half failed.
static int press_lit_item(int item, int lit, const std::function<int()> &answered, double bound)
{
    if (!lit) {
        fprintf(stderr, "menu item %d did not light up under the pointer\n", item);
        return 0;
    }
    if (!hold_press(1, answered, bound)) {
        fprintf(stderr, "the menu did not answer a press on item %d\n", item);
        return 0;
    }
    return 1;
}

int choose_item(int item, const std::function<int()> &answered, double bound)
{
    // The hover runs first, as an argument, and each of the two waits has the whole bound.
    return press_lit_item(item, hover_item(item, bound), answered, bound);
}

int choose_item_at(const Placement &p, int item, const std::function<int()> &lit,
                   const std::function<int()> &answered, double bound)
{
    return press_lit_item(item, hover_item_at(p, item, lit, bound), answered, bound);
}

// Judges the frame already in sight, so look must come first. True when the face matches the one
// from the call before; that face is kept once for all chips, so *watch must be 0 when turning to
// another chip.
int chip_face_steady(int col, int row, int *watch)
{
    static Face seen, previous;
    int chip = col + BOARD_COLS * row;
    if (chip_shows_back(&sight.frame, &sight.art.sheet, chip)) {
        *watch = 0;
        return 0;
    }
    read_face(&sight.frame, chip, &seen);
    int steady = *watch && same_face(&previous, &seen);
    previous = seen;
    *watch = 1;
    return steady;
}

int type_name(const char *text, double bound)
{
    if (!wait_until([] { return look() && (sees_name_box(&sight.frame, &sight.art) || sees_table(&sight.frame, &sight.art)); },
                    bound))
        return 0;
    if (!sees_name_box(&sight.frame, &sight.art))
        return 1; // the result did not make the table: nothing to type
    char typed[32] = "";
    for (size_t i = 0; text[i] && i + 1 < sizeof typed; i++) {
        char key[2] = {(char)tolower((unsigned char)text[i]), 0};
        typed[i] = (char)toupper((unsigned char)text[i]);
        typed[i + 1] = 0;
        // Waiting for the text so far after each key keeps a lost letter from going unnoticed.
        // Keys go out in lower case, while the box is read in capitals.
        if (!view_key(key) ||
            !wait_until([&] { return look() && sees_name(&sight.frame, &sight.art, typed); }, bound)) {
            fprintf(stderr, "the name box does not show %s\n", typed);
            return 0;
        }
    }
    return view_key("Return");
}
