// time_seam.cpp -- the one place the game reads the clock or sleeps
// Tests and replays swap these sources for a virtual clock so that rounds run faster than
// real time and always give the same result.
#include "app/app.h"

static Uint32 sdl_ticks(void) { return SDL_GetTicks(); }
static void sdl_delay(Uint32 ms) { SDL_Delay(ms); }
static time_t system_calendar(void) { return time(NULL); }

Uint32 (*tick_source)(void) = sdl_ticks;
void (*delay_source)(Uint32 ms) = sdl_delay;
time_t (*calendar_source)(void) = system_calendar;

void use_real_time(void)
{
    tick_source = sdl_ticks;
    delay_source = sdl_delay;
    calendar_source = system_calendar;
}

Uint32 game_ticks(void) { return tick_source(); }
// The real rest is called directly, not through its pointer: the web build's program can sleep
// only in calls its compiler can follow to SDL_Delay (cmake/web.cmake), not through pointers.
void game_delay(Uint32 ms)
{
    if (delay_source == sdl_delay)
        SDL_Delay(ms);
    else
        delay_source(ms);
}
time_t game_calendar_time(void) { return calendar_source(); }
