// session_plan.h -- the session that the leak and soak tests play in-process
//
// Menu, PLAY, a pair, a second pair in a row (a celebration), a miss, Escape, the name "ROB"
// for a result that takes the last row, the top-ten screen, SCORES, SCREEN MODE twice, EXIT.
// The session bot (tests/support/session_bot.h) plays it.
#pragma once

#include "session_bot.h"

// Plays one session through app_loop on the data directory in use, after writing a table
// whose last row any result beats. Needs start_headless and the virtual clock. Returns
// app_loop's code (QUIT_CODE) and fills log.
int play_session(SessionLog *log);
