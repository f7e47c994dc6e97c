// round_probe.h -- helpers for the round tests: known boards, chip positions, flips, round ends
#pragma once

#include <string>

#include "game/game.h"
#include "headless.h"

// Screen point in the middle of a chip's picture.
int chip_centre_x(int col);
int chip_centre_y(int row);

// Lays out faces as the board is seen on screen: faces[row][col]; all chips face down.
void set_test_board(const int faces[BOARD_ROWS][BOARD_COLS]);
// The two cells holding a face: which 0 is the one met first in column-major order.
void find_face(int face, int which, int *col, int *row);
// One line per row, "07. 03u 12m ...": face, then '.' face down, 'u' face up, 'm' matched.
std::string board_text(void);

// The test binaries replace SDL_Flip with a counter that calls the real one; a hook sees the
// screen just before each flip, with everything of that frame drawn.
void reset_flip_probe(void);
int flips_seen(void);
void set_flip_hook(void (*hook)(void));

// Lets a round run to its end by script: keeps a Return queued for the name entry (which
// never waits, so the virtual clock cannot bring it) and, once round frames have stopped for
// a while, presses the right mouse button for the top-ten screen. Installed as the delay hook.
void play_through_high_score_step(void);
int top_ten_wait_seen(void); // 1 once the delays after the last round frame were seen

// The board every rules test starts from: faces 1..8 in rows 0 and 2, 9..16 in rows 1 and 3,
// so face f lies in column (f - 1) % 8 of rows (f - 1) / 8 and (f - 1) / 8 + 2.
extern const int KNOWN_FACES[BOARD_ROWS][BOARD_COLS];
void known_pair(int face, int which, int *col, int *row);
// Every chip of the board matched but the two of face, which stay as they are: a round down to
// its last pair.
void leave_last_pair(int face);

// A round's assets loaded over the known board; the clock at 1000 ms with 5 ms frames behind
// it, as in the middle of a round. Audio is opened so that every sound has its own chunk.
class KnownBoardTest : public HeadlessTest {
protected:
    void SetUp() override;
    void TearDown() override;
    void press_at(int x, int y);      // pointer there, then the click handler
    void press_chip(int col, int row);
    void press_pair(int face);        // both chips of a face, first the upper one
    // round_step(MODE_PLAY) on the scripted input, failed by a VirtualTimeLimit when it runs
    // on more than SCRIPT_GRACE_MS past the script's last input.
    int play_frames(void);
};
