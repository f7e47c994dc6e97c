// session_plan.cpp -- the session that the leak and soak tests play in-process
#include "session_plan.h"

#include <string.h>

#include "calendar_second.h"
#include "places.h"

static const MenuChoice menu_plan[] = {
    {ITEM_PLAY, 1}, {ITEM_SCORES, 1}, {ITEM_SCREEN_MODE, 2}, {ITEM_EXIT, 1},
};

// Each move some milliseconds after the one before it.
static const RoundMove round_plan[] = {
    {100, MOVE_PAIR},  {100, MOVE_PAIR},  // the first pair
    {100, MOVE_PAIR},  {100, MOVE_PAIR},  // the second in a row: a 3 s celebration
    {3400, MOVE_MISS}, {100, MOVE_MISS},  // a miss: a 1 s pause
    {1300, MOVE_ESCAPE},
};

static const SessionScript session = {
    menu_plan, (int)(sizeof menu_plan / sizeof menu_plan[0]),
    round_plan, (int)(sizeof round_plan / sizeof round_plan[0]),
    "ROB",
    1, // a fade would wait 1.5 s of real time
    FIXED_CALENDAR_SECOND,
    NULL,
    0, // every wait as the game asks for it
};

// Rows any result beats last: the default table with 0 points in 65535 seconds at the end.
static void write_start_table(void)
{
    for (int row = 0; row < NUM_SCORE_ROWS; row++) {
        ScoreEntry entry = default_score_row(row);
        if (row == NUM_SCORE_ROWS - 1) {
            memcpy(entry.name, "LAST      ", NAME_LENGTH);
            entry.time = 65535;
            entry.score = 0;
        }
        set_score_row(row, &entry);
    }
    save_score_table();
}

int play_session(SessionLog *log)
{
    write_start_table();
    return play_scripted_session(&session, log);
}
