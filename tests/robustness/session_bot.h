// session_bot.h -- a whole session of the game played in-process on the virtual clock
//
// Menu, PLAY, a pair, a second pair in a row (a celebration), a miss, Escape, the name "ROB"
// for a result that takes the last row, the top-ten screen, SCORES, SCREEN MODE twice, EXIT.
// The bot is the delay hook: after each of the game's waits it looks at what is on screen
// (which assets are loaded, whether a name is being typed) and does the next step there.
#pragma once

struct SessionLog {
    int menu_choices;  // items clicked in the menu
    int pairs;         // pairs found
    int celebrations;  // rounds of frames with combo above 1
    int misses;        // mismatches shown
    int name_entries;  // names typed
    int table_screens; // top-ten screens left with the right button
    int mode_switches; // SCREEN MODE choices
    int music_fades;   // fades cut short (they would wait 1.5 s of real time)
};

// Plays one session through app_loop on the data directory in use, after writing a table
// whose last row any result beats. Needs start_headless and the virtual clock. Returns
// app_loop's code (QUIT_CODE) and fills log.
int play_session(SessionLog *log);
