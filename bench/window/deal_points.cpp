// deal_points.cpp -- prints where a player clicks in the game when its calendar is pinned
//
// The window benchmark preloads the same fixed calendar as the robustness tests, so the deal is
// known. One line per face: "pair FACE X1 Y1 COL1 ROW1 X2 Y2 COL2 ROW2", the middle of each chip
// of the pair in the picture and its place on the board.
#include "game_run.h"

#include <stdio.h>

#include "game/game.h"

int main()
{
    deal_known_board();
    for (int face = 1; face <= 16; face++) {
        printf("pair %d", face);
        for (int col = 0; col < BOARD_COLS; col++)
            for (int row = 0; row < BOARD_ROWS; row++)
                if (known_faces[col][row] == face)
                    printf(" %d %d %d %d", BOARD_LEFT + CHIP_STEP_X * col + CHIP_WIDTH / 2,
                           BOARD_TOP + CHIP_STEP_Y * row + CHIP_HEIGHT / 2, col, row);
        printf("\n");
    }
    return 0;
}
