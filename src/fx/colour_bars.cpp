// colour_bars.cpp -- placeholder until this part lands
#include "fx/fx.h"
ColourBar colour_bars[NUM_COLOUR_BARS];
void init_colour_bars(void) {}
void move_colour_bar(int) {}
void draw_colour_bar(int) {}
void draw_colour_bars(void) {}
void init_background(void) {}
void draw_background(void) {}
