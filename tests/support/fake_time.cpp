// fake_time.cpp -- virtual clock and scripted input for tests
#include "fake_time.h"
#include "app/app.h"

#include <stdio.h>
#include <string.h>

#define MAX_SCHEDULED 4096

struct Scheduled {
    Uint32 at;
    int is_move; // 1: warp the pointer to x, y instead of pushing an event
    int x, y;
    SDL_Event event;
};

static Uint32 now_ms;
static time_t calendar_seconds = FIXED_CALENDAR_SECOND;
static Scheduled script[MAX_SCHEDULED];
static int script_length;
static int script_next;
static void (*delay_hook)(void);
static Uint32 grace_after_script; // 0: no limit
static Uint32 faded_ms;           // virtual time spent waiting for music fades

static void push_due_events(void)
{
    while (script_next < script_length && script[script_next].at <= now_ms) {
        Scheduled *s = &script[script_next++];
        if (s->is_move) {
            SDL_WarpMouse((Uint16)s->x, (Uint16)s->y);
        } else {
            SDL_PushEvent(&s->event);
        }
    }
}

static Uint32 script_end(void) { return script_length ? script[script_length - 1].at : 0; }

static void check_time_limit(void)
{
    if (!grace_after_script || now_ms - faded_ms <= script_end() + grace_after_script)
        return;
    char message[200];
    snprintf(message, sizeof message,
             "still running at %u ms of virtual time, more than %u ms after the script's last input "
             "at %u ms: a loop that should have ended does not",
             now_ms, grace_after_script, script_end());
    grace_after_script = 0; // once: the test's clean-up may wait again
    throw VirtualTimeLimit(message);
}

static Uint32 fake_ticks(void) { return now_ms; }
static void fake_delay(Uint32 ms)
{
    now_ms += ms;
    push_due_events();
    if (delay_hook)
        delay_hook();
    // A music fade-out runs on the audio thread in real time; a wait for it is a real wait,
    // or the clock would race ahead by millions of milliseconds while the game polls.
    if (Mix_FadingMusic() == MIX_FADING_OUT) {
        SDL_Delay(ms);
        faded_ms += ms;
    }
    check_time_limit();
}
static time_t fake_calendar(void) { return calendar_seconds; }

void use_fake_time(Uint32 start_ms)
{
    now_ms = start_ms;
    faded_ms = 0;
    tick_source = fake_ticks;
    delay_source = fake_delay;
    calendar_source = fake_calendar;
}

Uint32 fake_now(void) { return now_ms; }
void advance_fake_time(Uint32 ms) { fake_delay(ms); }
void set_fake_calendar(time_t seconds) { calendar_seconds = seconds; }
void set_delay_hook(void (*hook)(void)) { delay_hook = hook; }
void limit_time_after_script(Uint32 grace_ms) { grace_after_script = grace_ms; }

// Keeps the script sorted by time; events at the same moment keep their order.
static void insert(const Scheduled &s)
{
    if (script_length >= MAX_SCHEDULED)
        return;
    int i = script_length++;
    while (i > script_next && script[i - 1].at > s.at) {
        script[i] = script[i - 1];
        i--;
    }
    script[i] = s;
}

void schedule_event(Uint32 at_ms, const SDL_Event &event)
{
    Scheduled s;
    memset(&s, 0, sizeof s);
    s.at = at_ms;
    s.event = event;
    insert(s);
}

void schedule_mouse_move(Uint32 at_ms, int x, int y)
{
    Scheduled s;
    memset(&s, 0, sizeof s);
    s.at = at_ms;
    s.is_move = 1;
    s.x = x;
    s.y = y;
    insert(s);
}

SDL_Event key_event(SDLKey key)
{
    SDL_Event e;
    memset(&e, 0, sizeof e);
    e.type = SDL_KEYDOWN;
    e.key.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    return e;
}

SDL_Event button_event(Uint8 type, int button)
{
    SDL_Event e;
    memset(&e, 0, sizeof e);
    e.type = type;
    e.button.type = type;
    e.button.button = (Uint8)button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

SDL_Event quit_event(void)
{
    SDL_Event e;
    memset(&e, 0, sizeof e);
    e.type = SDL_QUIT;
    return e;
}

void schedule_key(Uint32 at_ms, SDLKey key) { schedule_event(at_ms, key_event(key)); }
void schedule_button(Uint32 at_ms, int button)
{
    schedule_event(at_ms, button_event(SDL_MOUSEBUTTONDOWN, button));
}
void schedule_click(Uint32 at_ms, int x, int y)
{
    schedule_mouse_move(at_ms, x, y);
    schedule_button(at_ms, SDL_BUTTON_LEFT);
}
void schedule_quit(Uint32 at_ms) { schedule_event(at_ms, quit_event()); }
int scheduled_events_left(void) { return script_length - script_next; }
void clear_scheduled_events(void)
{
    script_length = script_next = 0;
    delay_hook = NULL;
}
