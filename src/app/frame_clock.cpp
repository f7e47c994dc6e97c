// frame_clock.cpp -- how long the previous round frame took, and the input drain
#include "app/app.h"

double frame_dt;
Uint32 last_tick;

#define LONGEST_FRAME 0.2    // seconds a frame may count
#define STALL_FRAME 0.01     // what a longer gap counts as

void tick_frame_clock(void)
{
    Uint32 now = game_ticks();
    Uint32 elapsed = now - last_tick; // unsigned: survives the 49-day wrap of the counter
    frame_dt = (double)elapsed / 1000.0;
    last_tick = now;
    // A stall (a window drag, a debugger, the gap between rounds) counts as one short
    // frame, so nothing on screen jumps.
    if (frame_dt > LONGEST_FRAME)
        frame_dt = STALL_FRAME;
}

void drain_events(void)
{
    SDL_Event event;
    while (SDL_PollEvent(&event))
        ;
}
