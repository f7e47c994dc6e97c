// round_probe.cpp -- helpers for the round tests: known boards, chip positions, flips, round ends
#include "round_probe.h"

#include <dlfcn.h>
#include <stdio.h>

#include "headless.h"

// A round frame ticks the clock and waits 5 ms; a longer gap since the last tick means the
// round is over and whatever runs now (the top-ten wait) is waiting for the player.
#define ROUND_OVER_GAP_MS 50

int chip_centre_x(int col) { return BOARD_LEFT + CHIP_STEP_X * col + CHIP_WIDTH / 2; }
int chip_centre_y(int row) { return BOARD_TOP + CHIP_STEP_Y * row + CHIP_HEIGHT / 2; }

void set_test_board(const int faces[BOARD_ROWS][BOARD_COLS])
{
    // The argument is indexed row first, as the board is read on screen, while board is column
    // first, so the indices swap here.
    for (int row = 0; row < BOARD_ROWS; row++)
        for (int col = 0; col < BOARD_COLS; col++) {
            board[col][row].face = faces[row][col];
            board[col][row].face_up = 0;
            board[col][row].matched = 0;
        }
}

void find_face(int face, int which, int *col, int *row)
{
    *col = *row = -1;
    // The && raises seen just for cells that hold the face, so which 1 skips the first match and
    // stops at the second; with too few matches both outputs stay -1.
    int seen = 0;
    for (int c = 0; c < BOARD_COLS; c++)
        for (int r = 0; r < BOARD_ROWS; r++)
            if (board[c][r].face == face && seen++ == which) {
                *col = c;
                *row = r;
                return;
            }
}

std::string board_text(void)
{
    std::string text;
    char cell[8];
    for (int row = 0; row < BOARD_ROWS; row++) {
        for (int col = 0; col < BOARD_COLS; col++) {
            const Cell &c = board[col][row];
            // Matched is tested first, so a chip that is both matched and face up prints as 'm'.
            char state = c.matched ? 'm' : c.face_up ? 'u' : '.';
            snprintf(cell, sizeof cell, "%s%02d%c", col ? " " : "", c.face, state);
            text += cell;
        }
        text += "\n";
    }
    return text;
}

static int flip_count;
static void (*flip_hook)(void);

void reset_flip_probe(void)
{
    flip_count = 0;
    flip_hook = NULL;
}
int flips_seen(void) { return flip_count; }
void set_flip_hook(void (*hook)(void)) { flip_hook = hook; }

// C linkage gives this definition the library's symbol name, so calls land here; RTLD_NEXT then
// finds the following definition, since calling SDL_Flip by name would recurse.
extern "C" int SDL_Flip(SDL_Surface *surface)
{
    typedef int (*Real)(SDL_Surface *);
    static Real real = (Real)dlsym(RTLD_NEXT, "SDL_Flip");
    // Counted before the hook runs, so flips_seen() called inside a hook already includes the
    // current flip.
    flip_count++;
    if (flip_hook)
        flip_hook();
    return real ? real(surface) : -1;
}

static int wait_seen;

static int queued(Uint32 mask)
{
    // Peeking leaves the events in the queue for the game to read.
    SDL_Event events[8];
    return SDL_PeepEvents(events, 8, SDL_PEEKEVENT, mask);
}

static void push_event(const SDL_Event &event)
{
    SDL_Event copy = event;
    SDL_PushEvent(&copy);
}

static void high_score_step_hook(void)
{
    // A Return is added only when no key press is pending, so repeated delays don't fill the
    // queue.
    if (queued(SDL_EVENTMASK(SDL_KEYDOWN)) == 0)
        push_event(key_event(SDLK_RETURN));
    // A gap of 5 ms between frames stays below the limit; the first gap that counts is 51 ms.
    if (fake_now() - last_tick > ROUND_OVER_GAP_MS) {
        wait_seen = 1;
        if (queued(SDL_EVENTMASK(SDL_MOUSEBUTTONDOWN)) == 0)
            push_event(button_event(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT));
    }
}

void play_through_high_score_step(void)
{
    wait_seen = 0;
    set_delay_hook(high_score_step_hook);
}

int top_ten_wait_seen(void) { return wait_seen; }

const int KNOWN_FACES[BOARD_ROWS][BOARD_COLS] = {
    {1, 2, 3, 4, 5, 6, 7, 8},
    {9, 10, 11, 12, 13, 14, 15, 16},
    {1, 2, 3, 4, 5, 6, 7, 8},
    {9, 10, 11, 12, 13, 14, 15, 16},
};

// Computed from the KNOWN_FACES layout, not looked up on the board: face 12 with which 1 gives
// column 11 % 8 = 3 and row 11 / 8 + 2 = 3.
void known_pair(int face, int which, int *col, int *row)
{
    *col = (face - 1) % BOARD_COLS;
    *row = (face - 1) / BOARD_COLS + 2 * which;
}

void leave_last_pair(int face)
{
    // The assignment also clears matched on the two chips of face; face_up is not touched.
    for (auto &column : board)
        for (Cell &cell : column)
            cell.matched = cell.face != face;
}

void KnownBoardTest::SetUp()
{
    HeadlessTest::SetUp();
    start_headless(1);
    reset_flip_probe();
    load_round_assets();
    set_test_board(KNOWN_FACES);
    turn_state = 0;
    advance_fake_time(1000);
    // Taken after the clock moves, so the 1000 ms jump is not measured as one long frame.
    last_tick = fake_now();
    frame_dt = 0.005;
    // Queue and mixer log are emptied last, so nothing left by the setup reaches a test.
    drain_events();
    mixer_log_clear();
}

void KnownBoardTest::TearDown()
{
    // Pause and celebration frames start the music; stopping it here spares the fade.
    Mix_HaltMusic();
    free_round_assets();
    reset_flip_probe();
    HeadlessTest::TearDown();
}

void KnownBoardTest::press_at(int x, int y)
{
    // handle_click takes no position, so the pointer has to be moved first.
    SDL_WarpMouse((Uint16)x, (Uint16)y);
    handle_click();
}

void KnownBoardTest::press_chip(int col, int row) { press_at(chip_centre_x(col), chip_centre_y(row)); }

void KnownBoardTest::press_pair(int face)
{
    int col, row;
    known_pair(face, 0, &col, &row);
    press_chip(col, row);
    known_pair(face, 1, &col, &row);
    press_chip(col, row);
}

int KnownBoardTest::play_frames(void)
{
    limit_time_after_script(SCRIPT_GRACE_MS);
    int code = round_step(MODE_PLAY);
    limit_time_after_script(0);
    return code;
}
