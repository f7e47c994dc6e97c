// starfield.cpp -- placeholder until this part lands
#include "fx/fx.h"
Star stars[NUM_STARS];
void init_starfield(void) {}
void update_starfield(void) {}
