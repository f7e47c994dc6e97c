// celebration.cpp -- placeholder until this part lands
#include "game/game.h"
void celebrate_combo(void) {}
