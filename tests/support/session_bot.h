// session_bot.h -- a whole session of the game played in-process on the virtual clock, by a
// player who reads the game's state instead of its picture
//
// The bot is the virtual clock's delay hook (fake_time.h): after each of the game's waits it
// tells the screen from the assets that are loaded (and whether a name is being typed) and does
// the next step of its script there, pressing menu items and chips at their places (places.h).
// The leak and soak tests and the memory benchmark each play their own script.
#pragma once

#include <time.h>

// One move of a round, made once the round takes input (no mismatch shown, nothing queued) and
// at least after_ms after the bot's previous move of that round (or the round's start).
enum RoundMoveKind {
    MOVE_PAIR,       // the first chip of the lowest face still to find, or the turned chip's partner
    MOVE_MISS,       // the first chip of the highest face still to find, or one of another face
    MOVE_EVERY_PAIR, // MOVE_PAIR over and over: the round ends when the board is cleared
    MOVE_ESCAPE,     // the Escape key
};
struct RoundMove {
    unsigned after_ms;
    RoundMoveKind kind;
};

// A menu item (ITEM_PLAY, ...) chosen so many times in a row.
struct MenuChoice {
    int item;
    int times;
};

struct SessionScript {
    const MenuChoice *menu;
    int menu_length;
    const RoundMove *round; // every round plays these moves
    int round_length;
    const char *name;        // typed in the name box (capital letters), then Return
    int halt_music_fades;    // 1: a fade-out is cut at once; 0: it runs its real 1.5 s
    time_t first_deal;       // the calendar second of the first round's deal; one more each round
    void (*menu_shown)(int visit); // each time the menu shows anew (visit 1 at the start); or NULL
    unsigned min_wait_ms;    // every wait of the game lasts at least this long (0: as it asks)
};

struct SessionLog {
    int menu_choices;  // items clicked in the menu
    int rounds;        // of which PLAY
    int mode_switches; // of which SCREEN MODE
    int menu_visits;   // times the menu showed anew
    int pairs;         // pairs found
    int celebrations;  // rounds of frames with combo above 1
    int misses;        // mismatches shown
    int name_entries;  // names typed
    int table_screens; // top-ten screens left with the right button
    int music_fades;   // fades cut short
};

// How much virtual time a session may take: more means the player is stuck, and the bot throws
// VirtualTimeLimit.
#define SESSION_LIMIT_MS (60 * 60 * 1000)

// Plays one session through app_loop on the data directory in use, from the menu until EXIT.
// Needs SDL up and the virtual clock (use_fake_time). Returns app_loop's code (QUIT_CODE) and
// fills log.
int play_scripted_session(const SessionScript *script, SessionLog *log);
