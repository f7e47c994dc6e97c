// session.cpp -- a whole scripted session for the memory figures: menu, rounds, top-ten screen
//
// The benchmark program runs this in a child process of its own (bench_main.cpp), so that the
// peak resident size it reads belongs to the session alone. The game runs as main runs it:
// init_system, then app_loop until EXIT. Time is virtual: every wait of the game advances the
// clock at once and lets a small player act on what the game is showing:
//   menu        PLAY for each round, then SCORES, then EXIT;
//   round       one mismatch, then every pair in turn (the streak brings celebrations);
//   name entry  a short name and Return;
//   top-ten     the right mouse button.
// At the start, at every return to the menu and at the end, a line
// "checkpoint <name> <VmHWM KiB> <VmRSS KiB> <heap in use KiB>" goes to standard output.
#include "bench.h"
#include "app/app.h"
#include "game/game.h"
#include "scores/scores.h"

#include <malloc.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#define MIN_WAIT_MS BENCH_FRAME_MS // a wait lasts at least one 60 Hz tick
#define CLICK_EVERY_MS 200        // the player's pace on the board
#define MENU_CLICK_AFTER_MS 100   // the highlight follows the pointer within one menu pass
#define TABLE_CLICK_AFTER_MS 50
#define SESSION_LIMIT_MS (60 * 60 * 1000) // an hour of game time means the player is stuck
#define BASE_CALENDAR 1000000

enum Screen { SCREEN_OTHER, SCREEN_MENU, SCREEN_ROUND, SCREEN_NAME, SCREEN_TABLE };

// Menu item centres: PLAY, SCORES, EXIT.
#define ITEM_X 330
#define PLAY_Y 213
#define SCORES_Y 283
#define EXIT_Y 318

static Uint32 now_ms;
static int rounds_wanted;
static Screen shown = SCREEN_OTHER;
static Uint32 shown_since;
static int menu_visits;
static int rounds_started;
static int acted;          // the one action of this menu or table screen is done
static int mismatch_done;  // this round's planned mismatch has been made
static Uint32 last_click;

// Peak and current resident size, and the bytes malloc has handed out and not had back.
static void checkpoint(const char *name)
{
    struct mallinfo2 heap = mallinfo2();
    printf("checkpoint %s %ld %ld %ld\n", name, proc_status_kib("VmHWM"), proc_status_kib("VmRSS"),
           (long)((heap.uordblks + heap.hblkhd) / 1024));
    fflush(stdout);
}

static Screen current_screen(void)
{
    if (table_font)
        return entry_active ? SCREEN_NAME : SCREEN_TABLE;
    if (chip_sheet)
        return SCREEN_ROUND;
    if (ingame_music)
        return SCREEN_OTHER; // the round's music is fading out
    if (menu_background)
        return SCREEN_MENU;
    return SCREEN_OTHER;
}

static int events_queued(void)
{
    SDL_Event event;
    return SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) > 0;
}

static void push(const SDL_Event &event)
{
    SDL_Event copy = event;
    SDL_PushEvent(&copy);
}

static void press(int button)
{
    SDL_Event event;
    memset(&event, 0, sizeof event);
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = (Uint8)button;
    event.button.state = SDL_PRESSED;
    push(event);
}

static void key(SDLKey sym)
{
    SDL_Event event;
    memset(&event, 0, sizeof event);
    event.type = SDL_KEYDOWN;
    event.key.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = sym;
    push(event);
}

static void click_chip(int col, int row)
{
    SDL_WarpMouse((Uint16)(BOARD_LEFT + CHIP_STEP_X * col + CHIP_WIDTH / 2),
                  (Uint16)(BOARD_TOP + CHIP_STEP_Y * row + CHIP_HEIGHT / 2));
    press(SDL_BUTTON_LEFT);
}

// The first face-down chip whose face is (same) or is not (!same) the given one; 0 if none.
static int find_chip(int face, int same, int *col, int *row)
{
    for (int r = 0; r < BOARD_ROWS; r++)
        for (int c = 0; c < BOARD_COLS; c++) {
            const Cell *cell = &board[c][r];
            if (cell->face_up || cell->matched)
                continue;
            if (face == 0 || (cell->face == face) == (same != 0)) {
                *col = c;
                *row = r;
                return 1;
            }
        }
    return 0;
}

static void play_board(void)
{
    // Clicks made during a pause or a celebration are dropped by the game; the next one is
    // chosen again from the board, so nothing is lost but time.
    if (turn_state == 2 || events_queued() || now_ms - last_click < CLICK_EVERY_MS)
        return;
    int col, row;
    int found;
    if (turn_state == 0) {
        found = find_chip(0, 1, &col, &row);
    } else {
        int first_face = board[first_col][first_row].face;
        found = !mismatch_done && find_chip(first_face, 0, &col, &row);
        if (found)
            mismatch_done = 1;
        else
            found = find_chip(first_face, 1, &col, &row);
    }
    if (found) {
        click_chip(col, row);
        last_click = now_ms;
    }
}

static void use_menu(void)
{
    int y = menu_visits <= rounds_wanted ? PLAY_Y : menu_visits == rounds_wanted + 1 ? SCORES_Y : EXIT_Y;
    if (now_ms == shown_since) {
        SDL_WarpMouse(ITEM_X, (Uint16)y);
    } else if (!acted && now_ms - shown_since >= MENU_CLICK_AFTER_MS) {
        press(SDL_BUTTON_LEFT);
        acted = 1;
        if (y == PLAY_Y)
            rounds_started++;
    }
}

static void enter_screen(Screen screen)
{
    shown = screen;
    shown_since = now_ms;
    acted = 0;
    if (screen == SCREEN_MENU) {
        menu_visits++;
        char name[32];
        if (menu_visits > 1 && menu_visits - 1 <= rounds_wanted) {
            snprintf(name, sizeof name, "after_round_%d", menu_visits - 1);
            checkpoint(name);
        } else if (menu_visits > 1) {
            checkpoint("after_scores");
        }
    }
    if (screen == SCREEN_ROUND)
        mismatch_done = 0;
}

// The player: called after every wait of the game.
static void player(void)
{
    Screen screen = current_screen();
    if (screen != shown)
        enter_screen(screen);
    switch (screen) {
    case SCREEN_MENU:
        use_menu();
        break;
    case SCREEN_ROUND:
        play_board();
        break;
    case SCREEN_NAME:
        if (!acted) {
            key(SDLK_b);
            key(SDLK_e);
            key(SDLK_n);
            key(SDLK_c);
            key(SDLK_h);
            key(SDLK_RETURN);
            acted = 1;
        }
        break;
    case SCREEN_TABLE:
        if (!acted && now_ms - shown_since >= TABLE_CLICK_AFTER_MS) {
            press(SDL_BUTTON_RIGHT);
            acted = 1;
        }
        break;
    default:
        break;
    }
}

static Uint32 session_ticks(void) { return now_ms; }
static void session_delay(Uint32 ms)
{
    // The music fades out on the audio thread, in real time; the game polls it meanwhile.
    if (ingame_music && !chip_sheet)
        SDL_Delay(ms);
    now_ms += ms < MIN_WAIT_MS ? MIN_WAIT_MS : ms;
    if (now_ms > SESSION_LIMIT_MS) {
        fprintf(stderr, "session: the player is stuck\n");
        _exit(2);
    }
    player();
}
// A new deal in every round.
static time_t session_calendar(void) { return BASE_CALENDAR + rounds_started; }

int run_session(const char *data_dir, int rounds)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    set_data_dir(data_dir);
    rounds_wanted = rounds;
    tick_source = session_ticks;
    delay_source = session_delay;
    calendar_source = session_calendar;

    init_system();
    checkpoint("started");
    while (app_loop() != QUIT_CODE)
        ;
    checkpoint("session_end");
    SDL_Quit();
    return rounds_started == rounds && menu_visits == rounds + 2 ? 0 : 3;
}
