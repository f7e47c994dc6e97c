// web_events.cpp -- the page's input as the game reads it: mouse, keys, focus and taps into SDL's event queue, a press never sharing its poll with its release
#include "platform/platform.h"
#include "platform/web.h"
#include "app/app.h"
#include "scores/scores.h"

#include <SDL.h>
extern "C" {
#include "events/SDL_events_c.h"
}

#include <emscripten.h>

// The page's listeners queue what happens in a list of their own; SDL's event pump (the video
// driver's, at every poll) hands it to SDL as SDL 1.2's own drivers do theirs, through SDL's
// private event calls, which also keep its pointer and keyboard state.
//
// The game's menu takes a press only when it is the last event of a drain, as a player's click
// always is on the desktop, where the game polls far more often than a hand can press and let
// go. A browser can hand the page both at once, after its main thread was busy (the first
// press, which starts the sound, can take half a second): the click was lost. A release that
// would end the poll right behind its press waits for the next poll instead.
// A tap's press and release wait beside the queue (web_input_install) until the game has seen
// the pointer where the finger landed: they join the queue once the finger's move has reached
// SDL and the game has read the pointer since, or has not read it for READ_GAP polls. The menu
// reads the pointer before its lines, each followed by a poll, and chooses the item it found
// then: a finger lands with no way over the screen before it, and a quick tap's move and press
// taken in one poll chose the item lit before the finger came. The round reads the pointer only
// when it takes a press, after the move before it, and so never waits long; no other screen
// reads it.
enum { READ_GAP = 2 * NUM_MENU_ITEMS };

// What the page queues, as four numbers: the kind, then its own.
enum InputKind {
    INPUT_MOVE = 1, // x, y
    INPUT_PRESS,    // SDL's button, x, y
    INPUT_RELEASE,  // SDL's button, x, y
    INPUT_KEY_DOWN, // the browser's key code
    INPUT_KEY_UP,   // the browser's key code
    INPUT_TYPED,    // SDL's key symbol, pressed and released (the phone keyboard's text)
    INPUT_FOCUS,    // 1 when the page has the keyboard, 0 when it lost it
    INPUT_SHOWN,    // 1 when the page shows, 0 when it is hidden
};

// Touch, as a player of a pairs game expects it, made into the mouse the game reads.
// - A tap is the left button at the finger: the pointer moves there as the finger lands, so
//   that the menu lights the item under the finger; press and release come at the lift and
//   join the queue once the game has seen the pointer there (READ_GAP, above), so that the
//   press chooses the item under the finger however quick the tap; the press is still down
//   when the game reads it (the release waits, below). A poll is never split anywhere else:
//   the game's drains must still take every press that came while it did not listen.
// - A press held for half a second is the right button, which only the top-ten screen reads:
//   it is the one press such a touch makes, never a left press as well.
// - While the name box shows, a tap gives the page's text field the focus, which opens the
//   phone's keyboard; what is typed there becomes the key presses the game reads. Phone
//   keyboards send composed text without key codes: the text is read, not the codes.
// Mouse and keyboard go on as before: a touch laptop has both.
EM_JS(void, web_input_listen, (void), {
    var HOLD_MS = 500;
    var MOVE = 1, PRESS = 2, RELEASE = 3, KEY_DOWN = 4, KEY_UP = 5, TYPED = 6, FOCUS = 7, SHOWN = 8;
    var canvas = Module['canvas'];
    var field = document.getElementById('namefield');
    var events = [];
    // The latest finger's move to where it landed, whether SDL has it and the game has read the
    // pointer since, and a tap's press and release held until then (web_input_pump).
    var tap = { landing: null, landingMoved: false, readSinceLanding: false, pollsSinceRead: 1e9, held: null };
    Module['webInput'] = { events: events, tap: tap };

    // A place on the page as a pixel of the game's screen, inside it.
    function at(clientX, clientY) {
        var box = canvas.getBoundingClientRect();
        var x = Math.floor((clientX - box.left) * canvas.width / Math.max(box.width, 1));
        var y = Math.floor((clientY - box.top) * canvas.height / Math.max(box.height, 1));
        return [Math.min(Math.max(x, 0), canvas.width - 1), Math.min(Math.max(y, 0), canvas.height - 1)];
    }
    function mouse(kind, button, place) { return [kind, button, place[0], place[1]]; }

    // The mouse: presses on the game, and their releases wherever they happen.
    var held = {};
    function sdlButton(domButton) { return domButton === 1 ? 2 : domButton === 2 ? 3 : domButton === 0 ? 1 : 0; }
    canvas.addEventListener('mousedown', function(event) {
        var button = sdlButton(event.button);
        if (!button) return;
        held[button] = true;
        events.push(mouse(PRESS, button, at(event.clientX, event.clientY)));
        event.preventDefault();
    });
    window.addEventListener('mouseup', function(event) {
        var button = sdlButton(event.button);
        if (!held[button]) return;
        held[button] = false;
        events.push(mouse(RELEASE, button, at(event.clientX, event.clientY)));
    });
    // A wheel's step is a press and release of button 4 (up) or 5 (down), as SDL 1.2 gives it on
    // the desktop; the round takes any press, wheel steps included.
    canvas.addEventListener('wheel', function(event) {
        event.preventDefault();
        if (!event.deltaY) return;
        var button = event.deltaY < 0 ? 4 : 5, place = at(event.clientX, event.clientY);
        events.push(mouse(PRESS, button, place));
        events.push(mouse(RELEASE, button, place));
    }, { passive: false });
    canvas.addEventListener('mousemove', function(event) {
        var place = at(event.clientX, event.clientY);
        events.push([MOVE, place[0], place[1], 0]);
    });

    // The keyboard: keys by their codes, once each (a held key's repeats are the browser's, not
    // the desktop's). Keys that would move or leave the page stay the game's.
    function typing(event) { return event.target === field; }
    document.addEventListener('keydown', function(event) {
        if (event.repeat) return;
        events.push([KEY_DOWN, event.keyCode, 0, 0]);
        var code = event.keyCode;
        if (!typing(event) && (code === 8 || code === 9 || code === 32 || (code >= 37 && code <= 40) || code === 121))
            event.preventDefault();
    });
    document.addEventListener('keyup', function(event) { events.push([KEY_UP, event.keyCode, 0, 0]); });
    window.addEventListener('blur', function() { events.push([FOCUS, 0, 0, 0]); });
    window.addEventListener('focus', function() { events.push([FOCUS, 1, 0, 0]); });
    document.addEventListener('visibilitychange', function() { events.push([SHOWN, document.hidden ? 0 : 1, 0, 0]); });

    var finger = null; // the touch being followed: its identifier, place, hold timer, right press made
    var naming = false;
    function onGame(event) { return event.target === canvas; }
    function ownTouch(event) {
        if (finger) {
            for (var i = 0; i < event.changedTouches.length; i++)
                if (event.changedTouches[i].identifier === finger.id) return event.changedTouches[i];
        }
        return null;
    }
    document.addEventListener('touchstart', function(event) {
        if (!onGame(event)) return;
        event.preventDefault();
        if (finger || event.changedTouches.length === 0) return; // a second finger plays no part
        var t = event.changedTouches[0];
        finger = { id: t.identifier, place: at(t.clientX, t.clientY), right: false };
        if (tap.held) events.push.apply(events, tap.held); // the tap before, in its turn
        tap.held = null;
        tap.landing = [MOVE, finger.place[0], finger.place[1], 0];
        tap.landingMoved = tap.readSinceLanding = false;
        events.push(tap.landing);
        finger.timer = setTimeout(function() {
            if (!finger) return;
            finger.right = true;
            events.push(mouse(PRESS, 3, finger.place));
        }, HOLD_MS);
    }, { passive: false });
    document.addEventListener('touchmove', function(event) {
        if (onGame(event)) event.preventDefault();
    }, { passive: false });
    function lift(event, cancelled) {
        var t = ownTouch(event);
        if (!t) return;
        event.preventDefault();
        clearTimeout(finger.timer);
        if (finger.right) {
            events.push(mouse(RELEASE, 3, finger.place));
        } else if (!cancelled) {
            tap.held = [mouse(PRESS, 1, finger.place), mouse(RELEASE, 1, finger.place)];
            // Only a tap opens a keyboard, and only in its own handler.
            if (naming && field) field.focus({ preventScroll: true });
        }
        finger = null;
    }
    document.addEventListener('touchend', function(event) { lift(event, false); }, { passive: false });
    document.addEventListener('touchcancel', function(event) { lift(event, true); }, { passive: false });

    if (!field) return;
    // A key with a code of its own (a hardware keyboard) reaches the game by its code, above;
    // its text must not come a second time.
    var keyed = false;
    function typed(symbol) { events.push([TYPED, symbol, 0, 0]); }
    field.addEventListener('keydown', function(event) {
        if (event.keyCode === 13) {
            event.preventDefault();
            event.stopPropagation();
            typed(13); // the keyboard's Enter or Go is Return
            return;
        }
        keyed = event.keyCode !== 229 && event.keyCode !== 0;
    });
    field.addEventListener('input', function(event) {
        var text = field.value;
        field.value = ""; // double quotes: '' is no token to the preprocessor that reads this
        if (keyed) {
            keyed = false;
            return;
        }
        if (event.inputType === 'deleteContentBackward') {
            typed(8);
            return;
        }
        for (var i = 0; i < text.length; i++) {
            var c = text.charCodeAt(i);
            if (c >= 65 && c <= 90) c += 32; // a letter's key, as on the desktop
            if (c === 10) c = 13;
            if (c >= 32 && c <= 64 || c >= 97 && c <= 122 || c === 13) typed(c);
        }
    });
    Module['webNameEntry'] = function(on) {
        naming = on;
        if (!on) field.blur();
    };
});

// The next thing the page queued, into `out`; 0 when there is none. A tap's held press and
// release join the queue first when the game has seen the finger's landing (READ_GAP).
EM_JS(int, web_input_next, (int *out, int read_gap), {
    var input = Module['webInput'];
    var tap = input.tap;
    if (tap.held && tap.landingMoved && (tap.readSinceLanding || tap.pollsSinceRead >= read_gap)) {
        input.events.push.apply(input.events, tap.held);
        tap.held = null;
    }
    var next = input.events.shift();
    if (!next) return 0;
    if (next === tap.landing) {
        tap.landing = null;
        tap.landingMoved = true;
    }
    for (var i = 0; i < 4; i++) HEAP32[(out >> 2) + i] = next[i];
    return 1;
});

// The game read the pointer (SDL_GetMouseState), or one of its polls found the queue empty.
EM_JS(void, web_pointer_read, (void), {
    var tap = Module['webInput'] && Module['webInput'].tap;
    if (!tap) return;
    tap.pollsSinceRead = 0;
    if (tap.landingMoved) tap.readSinceLanding = true;
});

EM_JS(void, web_poll_ended, (void), {
    if (Module['webInput']) Module['webInput'].tap.pollsSinceRead++;
});

EM_JS(void, web_tell_name_entry, (int on), {
    if (Module['webNameEntry']) Module['webNameEntry'](!!on);
});

// Once for the page, however often SDL's video starts: its listeners stay.
void web_input_install(void)
{
    static int listening;
    if (!listening)
        web_input_listen();
    listening = 1;
}

static void key(Uint8 state, SDLKey symbol)
{
    SDL_keysym keysym;
    SDL_memset(&keysym, 0, sizeof keysym);
    keysym.sym = symbol;
    keysym.mod = KMOD_NONE;
    if (symbol != SDLK_UNKNOWN)
        SDL_PrivateKeyboard(state, &keysym);
}

void web_input_pump(void)
{
    int in[4];
    while (web_input_next(in, READ_GAP)) {
        switch (in[0]) {
        case INPUT_MOVE:
            SDL_PrivateMouseMotion(0, 0, (Sint16)in[1], (Sint16)in[2]);
            break;
        case INPUT_PRESS:
        case INPUT_RELEASE:
            SDL_PrivateMouseMotion(0, 0, (Sint16)in[2], (Sint16)in[3]);
            SDL_PrivateMouseButton(in[0] == INPUT_PRESS ? SDL_PRESSED : SDL_RELEASED, (Uint8)in[1], 0, 0);
            break;
        case INPUT_KEY_DOWN:
        case INPUT_KEY_UP:
            key(in[0] == INPUT_KEY_DOWN ? SDL_PRESSED : SDL_RELEASED, key_from_dom(in[1]));
            break;
        case INPUT_TYPED:
            key(SDL_PRESSED, (SDLKey)in[1]);
            key(SDL_RELEASED, (SDLKey)in[1]);
            break;
        case INPUT_FOCUS:
            SDL_PrivateAppActive((Uint8)in[1], SDL_APPINPUTFOCUS);
            break;
        case INPUT_SHOWN:
            SDL_PrivateAppActive((Uint8)in[1], SDL_APPACTIVE);
            break;
        }
    }
}

// The link wraps the game's calls of these two (src/platform/CMakeLists.txt): SDL's own come
// as __real_.
extern "C" int __real_SDL_PollEvent(SDL_Event *event);
extern "C" Uint8 __real_SDL_GetMouseState(int *x, int *y);

static int release_waits; // the poll ends here; the release comes with the next one
static int name_entry_told;

static int only_a_release_queued(void)
{
    SDL_Event queued[2];
    int count = SDL_PeepEvents(queued, 2, SDL_PEEKEVENT, SDL_ALLEVENTS);
    return count == 1 && queued[0].type == SDL_MOUSEBUTTONUP;
}

extern "C" int __wrap_SDL_PollEvent(SDL_Event *event)
{
    // The page's text field takes the phone's keyboard while the name box is up.
    if (entry_active != name_entry_told) {
        name_entry_told = entry_active;
        web_tell_name_entry(entry_active);
    }
    if (!event)
        return __real_SDL_PollEvent(NULL);
    if (release_waits) {
        release_waits = 0;
        web_poll_ended();
        return 0;
    }
    if (!__real_SDL_PollEvent(event)) {
        web_poll_ended();
        return 0;
    }
    if (event->type == SDL_MOUSEBUTTONDOWN && only_a_release_queued())
        release_waits = 1;
    return 1;
}

extern "C" Uint8 __wrap_SDL_GetMouseState(int *x, int *y)
{
    web_pointer_read();
    return __real_SDL_GetMouseState(x, y);
}
