// fake_time.h -- a virtual clock for the time seam, and input scheduled on it
#pragma once

#include <SDL.h>

#include <stdexcept>

#include "calendar_second.h"

// From now on game_ticks() reads the virtual clock, game_delay() advances it at once (and also
// sleeps for real while the music fades out, since the fade runs in real time on the audio
// thread), and the calendar reads a fixed second, FIXED_CALENDAR_SECOND until set_fake_calendar
// names another (so a deal can be repeated).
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

// A safety limit for scripted runs: the first game_delay that takes the virtual clock more
// than grace_ms past the last scheduled input (past 0 when none is scheduled) throws
// VirtualTimeLimit. The exception unwinds the game's loops back into the test, which fails
// with its message, so a round or menu that never ends costs seconds, not the test timeout.
// Waits while the music fades out do not count.
// SetUp of HeadlessTest turns it off; 0 turns it off.
struct VirtualTimeLimit : std::runtime_error {
    using std::runtime_error::runtime_error;
};
void limit_time_after_script(Uint32 grace_ms);
// Enough for whatever follows a script's last input in an honest run: a celebration still
// running (3 s), the high-score step and the way back to the menu. A hung loop of 5 ms frames
// fails a thousand frames later.
#define SCRIPT_GRACE_MS 5000

// Calls hook after every game_delay (after due events are pushed); NULL removes it.
void set_delay_hook(void (*hook)(void));

// Event builders.
SDL_Event key_event(SDLKey key);
SDL_Event button_event(Uint8 type, int button);
SDL_Event quit_event(void);
