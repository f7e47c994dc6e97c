// round_steps.cpp -- a round as a player plays it: begun from the menu, a turn on the board, and
// the waits for a turn's end (a miss turned back, a pair's score once any celebration is over)
#include "driver.h"

static int board_face_down(void) { return look() && sees_board_face_down(&sight.frame, &sight.art); }

int start_round(double bound)
{
    if (!view_wait(bound) || !wait_until([] { return look() && sees_menu(&sight.frame, &sight.art); }, bound))
        return 0;
    return choose_item(ITEM_PLAY, board_face_down, bound);
}

int score_shown(void) { return look() ? sees_score(&sight.frame, &sight.art) : -1; }

int click_turn(int c1, int r1, int c2, int r2, double bound)
{
    int x, y, watch = 0;
    chip_point(c1, r1, &x, &y);
    view_click(x, y, 1);
    // The round reads the pointer when it handles a press, not from the event: the pointer
    // stays on the first chip until it has turned.
    if (!wait_until([&] { return look() && chip_face_steady(c1, r1, &watch); }, bound))
        return 0;
    chip_point(c2, r2, &x, &y);
    view_click(x, y, 1);
    return 1;
}

int wait_miss_over(int c1, int r1, int c2, int r2, double bound)
{
    return wait_until([&] {
        return look() && chip_shows_back(&sight.frame, &sight.art.sheet, c1 + BOARD_COLS * r1) &&
               chip_shows_back(&sight.frame, &sight.art.sheet, c2 + BOARD_COLS * r2);
    }, bound);
}

int wait_score_moved(int before, double bound)
{
    // Two pictures running, so that a picture taken between the celebration's frames is not
    // taken for its end.
    int calm = 0;
    return wait_until([&] {
        int score = score_shown();
        if (score >= 0 && score != before && !sees_celebration(&sight.frame, &sight.art))
            calm++;
        else
            calm = 0;
        return calm >= 2;
    }, bound);
}
