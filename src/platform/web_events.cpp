// web_events.cpp -- the page's input as the game reads it: a press never shares its poll with its release
#include "platform/platform.h"

#include <SDL.h>

#include <emscripten.h>

// The game's menu takes a press only when it is the last event of a drain, as a player's click
// always is on the desktop, where the game polls far more often than a hand can press and let
// go. A browser can hand the page both at once, after its main thread was busy (the first
// press, which starts the sound, can take half a second): the click was lost. A release that
// would end the poll right behind its press waits for the next poll instead.
EM_JS(int, port_poll_event, (SDL_Event * event), { return SDL.pollEvent(event); });

// 1 when all that is queued is a release: the button's own, and the touch event the port makes
// of every mouse release (the port queues one beside each press and release of a mouse button).
EM_JS(int, port_only_a_release_left, (void), {
    return SDL.events.length > 0 && SDL.events.every(function(e) {
        return typeof e === 'object' && (e.type === 'mouseup' || e.type === 'touchend');
    });
});

static int release_waits; // the poll ends here; the release comes with the next one

extern "C" int SDL_PollEvent(SDL_Event *event)
{
    if (!event)
        return port_poll_event(NULL);
    if (release_waits) {
        release_waits = 0;
        return 0;
    }
    if (!port_poll_event(event))
        return 0;
    if (event->type == SDL_MOUSEBUTTONDOWN && port_only_a_release_left())
        release_waits = 1;
    return 1;
}
