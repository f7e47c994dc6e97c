// session.cpp -- a whole scripted session for the memory figures: menu, rounds, top-ten screen
//
// The benchmark program runs this in a child process of its own (bench_main.cpp), so that the
// peak resident size it reads belongs to the session alone. The game runs as main runs it:
// init_system, then app_loop until EXIT. Time is virtual (tests/support/fake_time.h): every
// wait of the game advances the clock at once and lets the session bot
// (tests/support/session_bot.h) act on what the game is showing, with this script:
//   menu        PLAY for each round, then SCORES, then EXIT;
//   round       one mismatch, then every pair in turn (the streak brings celebrations);
//   name entry  a short name and Return;
//   top-ten     the right mouse button.
// Every wait lasts at least one 60 Hz tick, and the music's fade-outs run their real 1.5 s, as
// a player's do.
// At the start, at every return to the menu and at the end, a line
// "checkpoint <name> <VmHWM KiB> <VmRSS KiB> <heap in use KiB>" goes to standard output.
#include "bench.h"
#include "driver.h"
#include "app/app.h"
#include "fake_time.h"
#include "places.h"
#include "session_bot.h"

#include <malloc.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#define CLICK_EVERY_MS 200 // the player's pace on the board
#define BASE_CALENDAR FIXED_CALENDAR_SECOND
#define FIRST_DEAL (BASE_CALENDAR + 1) // the first round's deal; one more each round

static const RoundMove round_plan[] = {
    {CLICK_EVERY_MS, MOVE_MISS},
    {CLICK_EVERY_MS, MOVE_MISS},
    {CLICK_EVERY_MS, MOVE_EVERY_PAIR},
};

static int rounds_wanted;

// Peak and current resident size, and the bytes malloc has handed out and not had back.
static void checkpoint(const char *name)
{
    struct mallinfo2 heap = mallinfo2();
    printf("checkpoint %s %ld %ld %ld\n", name, process_status_value(getpid(), "VmHWM"),
           process_status_value(getpid(), "VmRSS"),
           (long)((heap.uordblks + heap.hblkhd) / 1024));
    fflush(stdout);
}

// Every return to the menu: after each round, then after the top-ten screen.
static void menu_shown(int visit)
{
    if (visit == 1)
        return;
    char name[32];
    if (visit - 1 <= rounds_wanted)
        snprintf(name, sizeof name, "after_round_%d", visit - 1);
    else
        snprintf(name, sizeof name, "after_scores");
    checkpoint(name);
}

int run_session(const char *data_dir, int rounds)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    set_data_dir(data_dir);
    rounds_wanted = rounds;
    use_fake_time(0);
    set_fake_calendar(BASE_CALENDAR);

    init_system();
    checkpoint("started");
    const MenuChoice menu[] = {{ITEM_PLAY, rounds}, {ITEM_SCORES, 1}, {ITEM_EXIT, 1}};
    const SessionScript script = {
        menu, (int)(sizeof menu / sizeof menu[0]),
        round_plan, (int)(sizeof round_plan / sizeof round_plan[0]),
        "BENCH", 0, FIRST_DEAL, menu_shown,
        BENCH_FRAME_MS, // a wait lasts at least one 60 Hz tick
    };
    SessionLog log;
    int code;
    try {
        code = play_scripted_session(&script, &log);
    } catch (const VirtualTimeLimit &stuck) {
        fprintf(stderr, "session: %s\n", stuck.what());
        return 2;
    }
    checkpoint("session_end");
    SDL_Quit();
    return code == QUIT_CODE && log.rounds == rounds && log.menu_visits == rounds + 2 ? 0 : 3;
}
