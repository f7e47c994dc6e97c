// board.cpp -- the 8 x 4 grid of chips: the deal, the drawing with the HUD line, the end test
#include "game/game.h"
#include "app/app.h"
#include "gfx/gfx.h"

#include <stdlib.h>

Cell board[BOARD_COLS][BOARD_ROWS];

// Same second, same layout: the seed is the calendar time in whole seconds.
void deal_board(void)
{
    srand((unsigned)game_calendar_time());
    fill_board();
}

void fill_board(void)
{
    for (int col = 0; col < BOARD_COLS; col++)
        for (int row = 0; row < BOARD_ROWS; row++) {
            board[col][row].face = 0;
            board[col][row].face_up = 0;
            board[col][row].matched = 0;
        }

    // Two passes of faces 1..16: the first scatters one of each, the second fills the
    // sixteen cells left. The column is drawn before the row, in separate statements, so
    // that a given rand() sequence always gives the same layout.
    for (int pass = 0; pass < 2; pass++)
        for (int face = 1; face <= NUM_FACES; face++)
            for (;;) {
                int col = rand() % BOARD_COLS;
                int row = rand() % BOARD_ROWS;
                if (board[col][row].face == 0) {
                    board[col][row].face = face;
                    break;
                }
            }
    turn_state = 0;
}

void clear_screen(void)
{
    SDL_FillRect(screen, NULL, SDL_MapRGB(screen->format, 0, 0, 0));
}

void draw_board(SDL_Surface *target)
{
    draw_hud();

    SDL_Rect source = {0, 0, CHIP_WIDTH, CHIP_HEIGHT};
    for (int row = 0; row < BOARD_ROWS; row++)
        for (int col = 0; col < BOARD_COLS; col++) {
            Cell *cell = &board[col][row];
            // The blit clips the destination in place, so it is set up afresh every time.
            SDL_Rect destination = {(Sint16)(CHIP_STEP_X * col + BOARD_LEFT),
                                    (Sint16)(CHIP_STEP_Y * row + BOARD_TOP), 0, 0};
            if (cell->matched)
                cell->face_up = 1;
            source.y = (Sint16)(cell->face_up ? CHIP_HEIGHT * cell->face : 0);
            SDL_BlitSurface(chip_sheet, &source, target, &destination);
        }
}

// hud_font has no colour key: its opaque cells overwrite the previous frame's digits, and
// the texts never get shorter, so the line needs no clearing.
void draw_hud(void)
{
    int minutes = (int)(round_time / 60.0);
    int seconds = (int)(round_time - 60 * minutes);
    if (seconds <= 9)
        draw_text(hud_font, HUD_TIME_X, HUD_Y, "TIME: %d:0%d", minutes, seconds);
    else
        draw_text(hud_font, HUD_TIME_X, HUD_Y, "TIME: %d:%d", minutes, seconds);
    draw_text(hud_font, HUD_SCORE_X, HUD_Y, "SCORE: %d", score);
}

int all_matched(void)
{
    int result = 1;
    for (int col = 0; col < BOARD_COLS; col++)
        for (int row = 0; row < BOARD_ROWS; row++)
            if (!board[col][row].matched)
                result = 0;
    return result;
}
