// game_run.h -- the real program run as a child process from a folder of its own
//
// Each case gets a scratch folder holding a copy of the program and, beside it, a copy of the
// build's data directory, which the case then spoils. The program finds Data beside itself,
// so what it reads is exactly what the case left there.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "driver.h" // shell, and the rest of the driver library
#include "game/game.h"

struct GameRun {
    int status;      // exit status, or -1000 - signal
    std::string err; // all of standard error
    int driver_ok;   // 1 when every step of the pointer-and-key script succeeded
};

// A fresh folder "<scratch>/<name>/" with the program and (if with_data) Data beside it. The
// folder and everything above it can be entered by any user.
std::string game_folder(const std::string &name, int with_data);
// The player's home folder of a case ("<scratch>/<name>-home/"); the program runs with HOME
// there and XDG_DATA_HOME its "data" folder, so nothing of the real user's is touched.
std::string player_home(const std::string &folder);
std::string data_path(const std::string &folder, const std::string &relative); // folder + "Data/" + relative

// Runs the program with SDL's dummy drivers until it ends by itself: the start-up cases.
GameRun run_headless(const std::string &folder);
// Runs the program in the X server of DISPLAY, played by xdrive with the given commands
// (for example "wait 30 menu 30 choose 4 30 gone 30"); the game is killed if it outlives them
// by more than a few seconds. xdrive reads the window with the build's intact data and leaves
// the picture of a failed step in "<folder>-failed.png", what it said in "<folder>.xdrive".
// prefix, split at its blanks, comes before the program on its command line (e.g. "setpriv
// ... --"). Exit statuses go to "<folder>.status" and "<folder>.driver", standard error to
// "<folder>.stderr".
GameRun run_driven(const std::string &folder, const std::string &driver_commands, const std::string &prefix = "");

// Everything under a folder: path -> "dir", "link -> target" or "file SIZE HASH".
typedef std::map<std::string, std::string> Tree;
Tree tree_of(const std::string &folder);
std::string tree_difference(const Tree &before, const Tree &after); // "" when equal

// Standard error of a program that stopped at a picture or font it could not read.
static const char *const LOADER_FAILED = "System init Ok.\n   Entering game...\ncan't read from file \n";
// The run ended so, with status 1, and left its folder as it was before it (before: tree_of it).
void expect_loader_failure(const GameRun &run, const std::string &folder, const Tree &before);

// xdrive steps (tests/driver/xdrive.cpp), each waiting on the screen for at most WAIT_BOUND seconds:
// a bound that only fails a case, never a pause.
#define WAIT_BOUND "30"
std::string chip_click(int col, int row);           // "chip COL ROW": a click on a chip of the board
std::string turn_chip(int col, int row);            // the click, then until the chip shows its face
// Both chips of a face on the known board, then until the score line shows score_after with no
// celebration on.
std::string pair_clicks(int face, int score_after);

// The deal that the program makes when its calendar is pinned to FIXED_CALENDAR_SECOND by the
// preloaded clock library: faces[col][row].
extern int known_faces[BOARD_COLS][BOARD_ROWS];
void deal_known_board(void);
void chips_of(int face, int chips[2][2]); // {col, row} of both chips of a face on the known board
