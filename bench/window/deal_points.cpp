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
        int chips[2][2] = {{0, 0}, {0, 0}};
        chips_of(face, chips);
        printf("pair %d", face);
        for (const int *chip : chips)
            printf(" %d %d %d %d", BOARD_LEFT + CHIP_STEP_X * chip[0] + CHIP_WIDTH / 2,
                   BOARD_TOP + CHIP_STEP_Y * chip[1] + CHIP_HEIGHT / 2, chip[0], chip[1]);
        printf("\n");
    }
    return 0;
}
