// fake_time.h -- a virtual clock for the time seam, and input scheduled on it
#pragma once

#include <SDL.h>

// From now on game_ticks() reads the virtual clock, game_delay() advances it at once, and the
// calendar reads a fixed second (so a deal can be repeated).
void use_fake_time(Uint32 start_ms);
Uint32 fake_now(void);
void advance_fake_time(Uint32 ms);
void set_fake_calendar(time_t seconds);

// Input that arrives at a moment of the virtual clock: pushed on the queue (or the pointer
// moved) during the first game_delay that reaches that moment. Lets a test script a whole
// session the way a player would play it.
void schedule_event(Uint32 at_ms, const SDL_Event &event);
void schedule_mouse_move(Uint32 at_ms, int x, int y);
void schedule_key(Uint32 at_ms, SDLKey key);
void schedule_button(Uint32 at_ms, int button);  // a press
void schedule_click(Uint32 at_ms, int x, int y); // move there, then a left press
void schedule_quit(Uint32 at_ms);
int scheduled_events_left(void);
void clear_scheduled_events(void);

// Calls hook after every game_delay (after due events are pushed); NULL removes it.
void set_delay_hook(void (*hook)(void));

// Event builders.
SDL_Event key_event(SDLKey key);
SDL_Event button_event(Uint8 type, int button);
SDL_Event quit_event(void);
