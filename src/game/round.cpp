// round.cpp -- one round: the frame loop in its three modes, input codes and the turn rules
#include "game/game.h"
#include "app/app.h"
#include "fx/fx.h"
#include "scores/scores.h"

#define FRAME_DELAY_MS 5
#define MISMATCH_PAUSE 1.0 // seconds both faces of a mismatch stay visible
#define PAIR_POINTS 10
#define COMBO_POINTS 30    // per pair already in the streak

int score, combo, turn_state, first_col, first_row;
double round_time, effect_timer;

int play_round(void)
{
    load_round_assets(); // also zeroes round_time, score and combo
    drain_events();      // the click that chose PLAY must not turn a chip
    deal_board();
    init_background();
    clear_screen();

    int code = round_step(MODE_PLAY);

    // F10 and a window close leave without a result; Escape keeps a partial one.
    if (code != QUIT_CODE)
        record_high_score();
    free_round_assets();
    return code;
}

// Play frames loop until the round ends; pause and celebration frames are one per call,
// flipped by their caller after it has drawn its own layers on top.
int round_step(int mode)
{
    int code = INPUT_NONE;
    int done = 0;
    while (code != QUIT_CODE && !done && code != INPUT_ESCAPE) {
        tick_frame_clock();
        if (mode != MODE_CELEBRATION)
            round_time += frame_dt;
        if (mode == MODE_PLAY)
            code = poll_round_events(); // pauses and celebrations run in here
        keep_music_playing();
        draw_background();
        draw_board(screen);
        if (mode == MODE_PLAY)
            SDL_Flip(screen);
        game_delay(FRAME_DELAY_MS);
        done = all_matched();
        if (mode != MODE_PLAY)
            break;
    }
    return code;
}

static int key_code(SDLKey key, int code)
{
    switch (key) {
    case SDLK_LEFT: return INPUT_LEFT;
    case SDLK_RIGHT: return INPUT_RIGHT;
    case SDLK_UP: return INPUT_UP;
    case SDLK_DOWN: return INPUT_DOWN;
    case SDLK_SPACE: return INPUT_SPACE;
    case SDLK_ESCAPE: return INPUT_ESCAPE;
    case SDLK_F10: return QUIT_CODE;
    default: return code; // other keys leave the code as it was
    }
}

// A later event of the same poll overwrites the code of an earlier one.
int poll_round_events(void)
{
    int code = INPUT_NONE;
    SDL_Event event;
    while (SDL_PollEvent(&event) == 1) {
        switch (event.type) {
        case SDL_MOUSEBUTTONDOWN: // any button, wheel steps included
            handle_click();
            break;
        case SDL_QUIT:
            code = QUIT_CODE;
            break;
        case SDL_KEYDOWN:
            code = key_code(event.key.keysym.sym, code);
            break;
        default:
            break;
        }
    }
    return code;
}

// Both faces stay up for a second of frames, then turn back; whatever the player did
// meanwhile is thrown away.
static void mismatch_pause(int col, int row)
{
    effect_timer = 0;
    while (effect_timer < MISMATCH_PAUSE) {
        effect_timer += frame_dt;
        round_step(MODE_PAUSE);
        SDL_Flip(screen);
    }
    drain_events();
    turn_state = 0;
    board[col][row].face_up = 0;
    board[first_col][first_row].face_up = 0;
}

static void turn_second_chip(int col, int row)
{
    Cell *first = &board[first_col][first_row];
    if (board[col][row].face == first->face) {
        board[col][row].matched = 1;
        first->matched = 1;
        score += PAIR_POINTS;
        Mix_PlayChannel(CHANNEL_MATCH, match_sound, 0);
        turn_state = 0;
        score += COMBO_POINTS * combo; // combo still counts the pairs before this one
        combo += 1;
        if (combo > 1)
            celebrate_combo();
    } else {
        Mix_PlayChannel(CHANNEL_MATCH, nomatch_sound, 0);
        combo = 0;
        turn_state = 2;
    }
}

// The pointer is read when the press is handled, not taken from the event. Each chip's hit
// area is 65 x 97 pixels, one wider and taller than its picture, so presses on the chip's
// right and bottom edge lines count too; the areas never overlap.
void handle_click(void)
{
    int x, y;
    SDL_GetMouseState(&x, &y);
    x -= BOARD_LEFT;
    y -= BOARD_TOP;

    for (int row = 0; row < BOARD_ROWS; row++)
        for (int col = 0; col < BOARD_COLS; col++) {
            int left = CHIP_STEP_X * col;
            int top = CHIP_STEP_Y * row;
            int hit = x >= left && x <= left + CHIP_WIDTH && y >= top && y <= top + CHIP_HEIGHT;
            if (!hit || board[col][row].face_up)
                continue;

            board[col][row].face_up = 1;
            Mix_PlayChannel(CHANNEL_TOUCH, touch_sound, 0);
            if (turn_state == 0) {
                first_col = col;
                first_row = row;
                turn_state = 1;
            } else if (turn_state == 1) {
                turn_second_chip(col, row);
            }
            if (turn_state == 2)
                mismatch_pause(col, row);
        }
}
