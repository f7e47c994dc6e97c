// starfield.cpp -- four layers of drifting stars behind the board
#include "fx/fx.h"
#include "app/app.h"

#include <stdlib.h>

Star stars[NUM_STARS];

#define STAR_LAYER_SPEED 50 // pixels per second per layer number: layer 4 runs at 200

// Colour of each layer, from a dim blue-grey to almost white, so the fast stars look near.
static const int layer_colours[STAR_LAYERS][3] = {
    {49, 62, 71},
    {86, 109, 124},
    {130, 162, 183},
    {213, 227, 237},
};

void init_starfield(void)
{
    // The round has seeded rand(); x is drawn before y for every star.
    int layer = 1;
    for (int i = 0; i < NUM_STARS; i++) {
        Star *star = &stars[i];
        star->x = rand() % SCREEN_WIDTH;
        star->y = rand() % STARFIELD_HEIGHT;
        star->red = layer_colours[layer - 1][0];
        star->green = layer_colours[layer - 1][1];
        star->blue = layer_colours[layer - 1][2];
        star->layer = layer;
        layer = layer % STAR_LAYERS + 1;
    }
}

void update_starfield(void)
{
    SDL_Rect dot;
    for (int i = 0; i < NUM_STARS; i++) {
        Star *star = &stars[i];

        // Nothing else erases the stars, so each one blacks out its own last pixel.
        // SDL clips the rectangle in place, so it is set up in full for every fill.
        dot.x = (Sint16)star->x;
        dot.y = (Sint16)star->y;
        dot.w = 1;
        dot.h = 1;
        SDL_FillRect(screen, &dot, SDL_MapRGB(screen->format, 0, 0, 0));

        // Whole pixels only: the fraction of a step is dropped every frame, so a slow
        // layer stands still while frames are short.
        star->x += (int)((double)(star->layer * STAR_LAYER_SPEED) * frame_dt);
        if (star->x > SCREEN_WIDTH - 1)
            star->x = 0;

        dot.x = (Sint16)star->x;
        dot.y = (Sint16)star->y;
        dot.w = 1;
        dot.h = 1;
        SDL_FillRect(screen, &dot, SDL_MapRGB(screen->format, star->red, star->green, star->blue));
    }
}
