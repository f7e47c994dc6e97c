// session_bot.cpp -- a whole session of the game played in-process on the virtual clock
#include "session_bot.h"

#include <string.h>

#include "app/app.h"
#include "game/game.h"
#include "headless.h"
#include "scores/scores.h"

#define MENU_POINT_WAIT_MS 40 // the menu reads the pointer once per pass of its four lines
#define MENU_STEP_MS 300
#define SESSION_SEED 1000000

// The middle of each menu word's hot zone.
static const int menu_points[NUM_MENU_ITEMS][2] = {{334, 213}, {320, 248}, {334, 283}, {334, 318}};
static const int menu_plan[] = {CHOICE_PLAY, CHOICE_SCORES, CHOICE_SCREEN_MODE, CHOICE_SCREEN_MODE, CHOICE_EXIT};
#define MENU_PLAN_LENGTH (int)(sizeof menu_plan / sizeof menu_plan[0])

// Round steps, in milliseconds after the round's assets appear: each a chip to press or a key.
enum StepKind { PRESS_PAIR_FIRST, PRESS_PAIR_SECOND, PRESS_MISS_FIRST, PRESS_MISS_SECOND, PRESS_ESCAPE };
struct RoundStep {
    Uint32 at_ms;
    StepKind kind;
};
static const RoundStep round_plan[] = {
    {100, PRESS_PAIR_FIRST},   {200, PRESS_PAIR_SECOND}, // the first pair
    {300, PRESS_PAIR_FIRST},   {400, PRESS_PAIR_SECOND}, // the second in a row: 3 s celebration
    {3800, PRESS_MISS_FIRST},  {3900, PRESS_MISS_SECOND}, // a miss: 1 s pause
    {5200, PRESS_ESCAPE},
};
#define ROUND_PLAN_LENGTH (int)(sizeof round_plan / sizeof round_plan[0])

static SessionLog *log_;
static int menu_next, menu_pointed;
static Uint32 menu_last_ms;
static int in_round, round_next;
static Uint32 round_start_ms;
static int pair_face, miss_col, miss_row;
static int typed, in_celebration, in_miss;

static int queued(Uint32 mask)
{
    SDL_Event events[4];
    return SDL_PeepEvents(events, 4, SDL_PEEKEVENT, mask);
}

static void push(const SDL_Event &event)
{
    SDL_Event copy = event;
    SDL_PushEvent(&copy);
}

static void press_at(int x, int y, int button)
{
    SDL_WarpMouse((Uint16)x, (Uint16)y);
    push(button_event(SDL_MOUSEBUTTONDOWN, button));
}

static void press_cell(int col, int row)
{
    press_at(BOARD_LEFT + CHIP_STEP_X * col + CHIP_WIDTH / 2, BOARD_TOP + CHIP_STEP_Y * row + CHIP_HEIGHT / 2,
             SDL_BUTTON_LEFT);
}

// The which-th (0 or 1) cell of a face, column by column.
static void find_cell(int face, int which, int *col, int *row)
{
    for (int c = 0; c < BOARD_COLS; c++)
        for (int r = 0; r < BOARD_ROWS; r++)
            if (board[c][r].face == face && which-- == 0) {
                *col = c;
                *row = r;
                return;
            }
}

static void lowest_open_face(void)
{
    pair_face = 0;
    for (int face = NUM_FACES; face >= 1; face--) {
        int col = 0, row = 0;
        find_cell(face, 0, &col, &row);
        if (!board[col][row].matched)
            pair_face = face;
    }
}

static void do_round_step(const RoundStep &step)
{
    int col = 0, row = 0;
    switch (step.kind) {
    case PRESS_PAIR_FIRST:
        lowest_open_face();
        find_cell(pair_face, 0, &col, &row);
        press_cell(col, row);
        break;
    case PRESS_PAIR_SECOND:
        find_cell(pair_face, 1, &col, &row);
        press_cell(col, row);
        log_->pairs++;
        break;
    case PRESS_MISS_FIRST:
        // The first chips of the two highest faces: never a pair, never matched yet.
        find_cell(NUM_FACES, 0, &miss_col, &miss_row);
        press_cell(miss_col, miss_row);
        break;
    case PRESS_MISS_SECOND:
        find_cell(NUM_FACES - 1, 0, &col, &row);
        press_cell(col, row);
        break;
    case PRESS_ESCAPE:
        push(key_event(SDLK_ESCAPE));
        break;
    }
}

static void play_round_steps(void)
{
    if (!in_round) {
        in_round = 1;
        round_start_ms = fake_now();
        round_next = 0;
    }
    if (combo > 1 && !in_celebration)
        log_->celebrations++;
    in_celebration = combo > 1;
    if (turn_state == 2 && !in_miss)
        log_->misses++;
    in_miss = turn_state == 2;
    if (round_next < ROUND_PLAN_LENGTH && fake_now() - round_start_ms >= round_plan[round_next].at_ms)
        do_round_step(round_plan[round_next++]);
}

static void play_menu_step(void)
{
    if (menu_next >= MENU_PLAN_LENGTH || fake_now() - menu_last_ms < MENU_STEP_MS || queued(SDL_ALLEVENTS))
        return;
    const int *point = menu_points[menu_plan[menu_next] - 1];
    // Point first and press a little later: the menu takes the item under the pointer as it
    // was when its pass began.
    if (!menu_pointed) {
        SDL_WarpMouse((Uint16)point[0], (Uint16)point[1]);
        menu_pointed = 1;
        menu_last_ms = fake_now() - MENU_STEP_MS + MENU_POINT_WAIT_MS;
        return;
    }
    push(button_event(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT));
    if (menu_plan[menu_next] == CHOICE_SCREEN_MODE)
        log_->mode_switches++;
    log_->menu_choices++;
    menu_next++;
    menu_pointed = 0;
    menu_last_ms = fake_now();
}

static void bot(void)
{
    // The fade runs on the audio thread in real time; halting it ends the wait at once.
    if (Mix_FadingMusic() == MIX_FADING_OUT) {
        Mix_HaltMusic();
        log_->music_fades++;
    }

    if (entry_active) {
        if (!typed) {
            for (SDLKey key : {SDLK_r, SDLK_o, SDLK_b, SDLK_RETURN})
                push(key_event(key));
            typed = 1;
            log_->name_entries++;
        }
        return;
    }
    typed = 0;
    if (table_font) {
        if (!queued(SDL_EVENTMASK(SDL_MOUSEBUTTONDOWN))) {
            push(button_event(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT));
            log_->table_screens++;
        }
        return;
    }
    if (chip_sheet) {
        play_round_steps();
        return;
    }
    in_round = 0;
    if (menu_background)
        play_menu_step();
}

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
    memset(log, 0, sizeof *log);
    log_ = log;
    menu_next = menu_pointed = 0;
    menu_last_ms = fake_now();
    in_round = typed = in_celebration = in_miss = 0;
    set_fake_calendar(SESSION_SEED);
    write_start_table();
    drain_events();

    set_delay_hook(bot);
    int code = app_loop();
    set_delay_hook(NULL);
    return code;
}
