// deal_points.cpp -- prints where a player clicks in the game when its calendar is pinned
//
// The window benchmark preloads the same fixed calendar as the robustness tests, so the deal is
// known. One line per face: "pair FACE X1 Y1 COL1 ROW1 X2 Y2 COL2 ROW2", the middle of each chip
// of the pair in the picture and its place on the board; then one line per menu item: "item
// ITEM X Y", the middle of its hot zone (1 PLAY, 2 SCREEN MODE, 3 SCORES, 4 EXIT).
#include "game_run.h"

#include <stdio.h>

#include "places.h"

int main()
{
    deal_known_board();
    for (int face = 1; face <= NUM_FACES; face++) {
        int chips[2][2] = {{0, 0}, {0, 0}};
        chips_of(face, chips);
        printf("pair %d", face);
        for (const int *chip : chips) {
            int x, y;
            chip_point(chip[0], chip[1], &x, &y);
            printf(" %d %d %d %d", x, y, chip[0], chip[1]);
        }
        printf("\n");
    }
    for (int item = 1; item <= NUM_ITEMS; item++) {
        int x, y;
        menu_item_point(item, &x, &y);
        printf("item %d %d %d\n", item, x, y);
    }
    return 0;
}
