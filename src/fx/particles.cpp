// particles.cpp -- the fountain of white dots that celebrates a combo
#include "fx/fx.h"
#include "app/app.h"

#include <stdlib.h>

Particle particles[NUM_PARTICLES];

#define PARTICLE_SIZE 2        // each dot is a 2 x 2 square
#define PARTICLE_MAX_SPEED 200 // launch speeds stay below it; falls and sideways speed cap at it
#define PARTICLE_DRAG 70.0     // pixels per second squared, against the sideways motion
#define PARTICLE_GRAVITY 70.0  // pixels per second squared, downward

void init_particle_burst(int x0, int y0, int w, int h)
{
    // rand() runs on from the round's seed; four calls per particle, in this order.
    for (int i = 0; i < NUM_PARTICLES; i++) {
        Particle *p = &particles[i];
        p->x = (float)(rand() % w + x0);
        p->y = (float)(rand() % h + y0);
        p->x_velocity = (float)(rand() % (2 * PARTICLE_MAX_SPEED) - PARTICLE_MAX_SPEED);
        p->y_velocity = (float)(rand() % PARTICLE_MAX_SPEED - PARTICLE_MAX_SPEED); // always upward
        p->red = 255;
        p->green = 255;
        p->blue = 255;
    }
}

void update_particle_burst(void)
{
    // No erase here: the celebration clears the whole screen before every frame.
    SDL_Rect dot;
    for (int i = 0; i < NUM_PARTICLES; i++) {
        Particle *p = &particles[i];

        // Drag towards zero; a particle at rest sideways is nudged right, so near zero the
        // sideways speed flips sign every frame instead of settling.
        if (p->x_velocity > 0.0f)
            p->x_velocity = (float)(p->x_velocity - PARTICLE_DRAG * frame_dt);
        else
            p->x_velocity = (float)(p->x_velocity + PARTICLE_DRAG * frame_dt);
        p->y_velocity = (float)(p->y_velocity + PARTICLE_GRAVITY * frame_dt);

        if (p->x_velocity >= (float)PARTICLE_MAX_SPEED)
            p->x_velocity = (float)PARTICLE_MAX_SPEED;
        if (p->x_velocity <= -(float)PARTICLE_MAX_SPEED)
            p->x_velocity = -(float)PARTICLE_MAX_SPEED;
        if (p->y_velocity >= (float)PARTICLE_MAX_SPEED)
            p->y_velocity = (float)PARTICLE_MAX_SPEED; // rising has no limit; falling does

        p->x = (float)(p->x + p->x_velocity * frame_dt);
        p->y = (float)(p->y + p->y_velocity * frame_dt);

        // Off-screen particles are drawn too and clipped away; SDL clips the rectangle in
        // place, so it is set up in full for every fill.
        dot.x = (Sint16)(int)p->x;
        dot.y = (Sint16)(int)p->y;
        dot.w = PARTICLE_SIZE;
        dot.h = PARTICLE_SIZE;
        SDL_FillRect(screen, &dot, SDL_MapRGB(screen->format, p->red, p->green, p->blue));
    }
}
