// deal_points.cpp -- prints where a player clicks in the game when its calendar is pinned
//
// The window benchmark preloads the same fixed calendar as the robustness tests, so the deal is
// known. One line per menu item: "menu ITEM X Y"; one per face: "pair FACE X1 Y1 X2 Y2".
#include "game_run.h"

#include <stdio.h>

#include <sstream>
#include <string>

// "click X Y [sleep MS click X Y]" -> the numbers after each click.
static std::string points_of(const std::string &clicks)
{
    std::istringstream words(clicks);
    std::string word, points;
    while (words >> word)
        if (word == "click") {
            std::string x, y;
            words >> x >> y;
            points += " " + x + " " + y;
        }
    return points;
}

int main()
{
    for (int item = 1; item <= 4; item++)
        printf("menu %d%s\n", item, points_of(menu_click(item)).c_str());
    deal_known_board();
    for (int face = 1; face <= 16; face++)
        printf("pair %d%s\n", face, points_of(pair_clicks(face)).c_str());
    return 0;
}
