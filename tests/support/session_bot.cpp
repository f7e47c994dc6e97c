// session_bot.cpp -- a whole session of the game played in-process on the virtual clock
#include "session_bot.h"

#include <ctype.h>
#include <string.h>

#include "fake_time.h"
#include "places.h"

#define MENU_STEP_MS 300        // from one menu choice to the next
#define TABLE_PRESS_AFTER_MS 50 // the top-ten screen is left a little after it shows

enum Screen { SCREEN_OTHER, SCREEN_MENU, SCREEN_ROUND, SCREEN_NAME, SCREEN_TABLE };

static const SessionScript *script;
static SessionLog *log_;
static Uint32 session_start_ms;

// The screen shown, since when, and whether its one action (a name, a press) is done.
static Screen shown;
static Uint32 shown_since_ms;
static int acted;

static int menu_next, menu_times_done, menu_pointed;
static Uint32 menu_last_ms;

static int move_next;
static Uint32 last_move_ms;
static int pairs_seen, in_celebration, in_miss;
static Uint32 last_wait_end_ms;

static Screen current_screen(void)
{
    if (entry_active)
        return SCREEN_NAME;
    if (table_font)
        return SCREEN_TABLE;
    if (chip_sheet)
        return SCREEN_ROUND;
    if (ingame_music)
        return SCREEN_OTHER; // the round's music is fading out
    if (menu_background)
        return SCREEN_MENU;
    return SCREEN_OTHER;
}

static int queued(void)
{
    SDL_Event events[4];
    return SDL_PeepEvents(events, 4, SDL_PEEKEVENT, SDL_ALLEVENTS) > 0;
}

static void push(const SDL_Event &event)
{
    SDL_Event copy = event;
    SDL_PushEvent(&copy);
}

// ---- the menu

// The menu reads the pointer once per pass of its four lines, each line ending in a wait: a
// press two passes after the pointer moved finds the item lit.
static Uint32 menu_point_wait_ms(void)
{
    Uint32 line = script->min_wait_ms > MENU_LINE_DELAY_MS ? script->min_wait_ms : MENU_LINE_DELAY_MS;
    return 2 * NUM_MENU_ITEMS * line;
}

// Point first and press a little later: the menu takes the item under the pointer as it was
// when its pass began.
static void menu_step(void)
{
    if (menu_next >= script->menu_length || fake_now() - menu_last_ms < MENU_STEP_MS || queued())
        return;
    int item = script->menu[menu_next].item;
    if (!menu_pointed) {
        int x, y;
        menu_item_point(item, &x, &y);
        SDL_WarpMouse((Uint16)x, (Uint16)y);
        menu_pointed = 1;
        menu_last_ms = fake_now() - MENU_STEP_MS + menu_point_wait_ms();
        return;
    }
    if (item == ITEM_PLAY) {
        set_fake_calendar(script->first_deal + log_->rounds); // each round a deal of its own
        log_->rounds++;
    }
    if (item == ITEM_SCREEN_MODE)
        log_->mode_switches++;
    push(button_event(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT));
    log_->menu_choices++;
    if (++menu_times_done >= script->menu[menu_next].times) {
        menu_next++;
        menu_times_done = 0;
    }
    menu_pointed = 0;
    menu_last_ms = fake_now();
}

// ---- the round

// The first chip of a face, column by column, that is neither found nor showing; 0 when none.
static int face_down_chip(int face, int *col, int *row)
{
    for (int c = 0; c < BOARD_COLS; c++)
        for (int r = 0; r < BOARD_ROWS; r++)
            if (board[c][r].face == face && !board[c][r].face_up && !board[c][r].matched) {
                *col = c;
                *row = r;
                return 1;
            }
    return 0;
}

static void press_chip(int col, int row)
{
    int x, y;
    chip_point(col, row, &x, &y);
    SDL_WarpMouse((Uint16)x, (Uint16)y);
    push(button_event(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT));
}

static void press_pair_chip(void)
{
    int col, row;
    if (turn_state == 1) {
        if (face_down_chip(board[first_col][first_row].face, &col, &row))
            press_chip(col, row);
        return;
    }
    for (int face = 1; face <= NUM_FACES; face++)
        if (face_down_chip(face, &col, &row)) {
            press_chip(col, row);
            return;
        }
}

// The highest faces are the last a MOVE_PAIR finds, so a miss early in a round never spoils one.
static void press_miss_chip(void)
{
    int turned = turn_state == 1 ? board[first_col][first_row].face : 0;
    int col, row;
    for (int face = NUM_FACES; face >= 1; face--)
        if (face != turned && face_down_chip(face, &col, &row)) {
            press_chip(col, row);
            return;
        }
}

static int pairs_found(void)
{
    int chips = 0;
    for (int c = 0; c < BOARD_COLS; c++)
        for (int r = 0; r < BOARD_ROWS; r++)
            chips += board[c][r].matched;
    return chips / 2;
}

static void play_round_moves(void)
{
    // What the round has shown so far.
    int pairs = pairs_found();
    if (pairs > pairs_seen)
        log_->pairs += pairs - pairs_seen;
    pairs_seen = pairs;
    if (combo > 1 && !in_celebration)
        log_->celebrations++;
    in_celebration = combo > 1;
    if (turn_state == 2 && !in_miss)
        log_->misses++;
    in_miss = turn_state == 2;

    // A press made during a celebration is dropped by the game; MOVE_EVERY_PAIR then chooses
    // again from the board, so nothing is lost but time.
    if (move_next >= script->round_length || turn_state == 2 || queued() ||
        fake_now() - last_move_ms < script->round[move_next].after_ms)
        return;
    RoundMoveKind kind = script->round[move_next].kind;
    if (kind == MOVE_PAIR || kind == MOVE_EVERY_PAIR)
        press_pair_chip();
    else if (kind == MOVE_MISS)
        press_miss_chip();
    else
        push(key_event(SDLK_ESCAPE));
    last_move_ms = fake_now();
    if (kind != MOVE_EVERY_PAIR)
        move_next++;
}

// ---- every screen

static void enter_screen(Screen screen)
{
    shown = screen;
    shown_since_ms = fake_now();
    acted = 0;
    if (screen == SCREEN_MENU) {
        log_->menu_visits++;
        if (script->menu_shown)
            script->menu_shown(log_->menu_visits);
    }
    if (screen == SCREEN_ROUND) {
        move_next = 0;
        last_move_ms = fake_now();
        pairs_seen = in_celebration = in_miss = 0;
    }
}

// After every wait of the game.
static void bot(void)
{
    // A wait shorter than the script's least is stretched to it, as a display's tick would.
    Uint32 waited = fake_now() - last_wait_end_ms;
    if (waited < script->min_wait_ms)
        advance_fake_time(script->min_wait_ms - waited);
    last_wait_end_ms = fake_now();
    if (fake_now() - session_start_ms > SESSION_LIMIT_MS)
        throw VirtualTimeLimit("the session bot is stuck: an hour of game time has passed");
    // The fade runs on the audio thread in real time; halting it ends the game's wait at once.
    if (script->halt_music_fades && Mix_FadingMusic() == MIX_FADING_OUT) {
        Mix_HaltMusic();
        log_->music_fades++;
    }

    Screen screen = current_screen();
    if (screen != shown)
        enter_screen(screen);
    switch (screen) {
    case SCREEN_MENU:
        menu_step();
        break;
    case SCREEN_ROUND:
        play_round_moves();
        break;
    case SCREEN_NAME:
        if (!acted) {
            for (const char *c = script->name; *c; c++)
                push(key_event((SDLKey)tolower((unsigned char)*c)));
            push(key_event(SDLK_RETURN));
            log_->name_entries++;
            acted = 1;
        }
        break;
    case SCREEN_TABLE:
        if (!acted && fake_now() - shown_since_ms >= TABLE_PRESS_AFTER_MS) {
            push(button_event(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT));
            log_->table_screens++;
            acted = 1;
        }
        break;
    case SCREEN_OTHER:
        break;
    }
}

int play_scripted_session(const SessionScript *s, SessionLog *log)
{
    memset(log, 0, sizeof *log);
    script = s;
    log_ = log;
    shown = SCREEN_OTHER;
    menu_next = menu_times_done = menu_pointed = 0;
    session_start_ms = menu_last_ms = last_wait_end_ms = fake_now();
    drain_events();

    set_delay_hook(bot);
    int code;
    try {
        code = app_loop();
    } catch (...) {
        set_delay_hook(NULL);
        throw;
    }
    set_delay_hook(NULL);
    return code;
}
