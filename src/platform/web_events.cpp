// web_events.cpp -- the page's input as the game reads it: taps as mouse clicks, the phone's keyboard as keys, a press never sharing its poll with its release
#include "platform/platform.h"
#include "app/app.h"
#include "scores/scores.h"

#include <SDL.h>

#include <emscripten.h>

// The game's menu takes a press only when it is the last event of a drain, as a player's click
// always is on the desktop, where the game polls far more often than a hand can press and let
// go. A browser can hand the page both at once, after its main thread was busy (the first
// press, which starts the sound, can take half a second): the click was lost. A release that
// would end the poll right behind its press waits for the next poll instead.
// The port also queues a touch event of SDL 2 beside each mouse press, release and touch, which
// means nothing to SDL 1.2: for one made from the mouse, the port hands the game whatever the
// event buffer last held. They are dropped before each event is taken.
// A tap's press and release wait beside the queue (web_touch_install) until the game has seen
// the pointer where the finger landed: they join the queue once the finger's move has been taken
// and the game has read the pointer since, or has not read it for READ_GAP polls. The menu reads
// the pointer before its lines, each followed by a poll, and chooses the item it found then: a
// finger lands with no way over the screen before it, and a quick tap's move and press taken in
// one poll chose the item lit before the finger came (a quarter of the robot's quick taps on
// SCORES started a round). The round reads the pointer only when it takes a press, after the
// move before it, and so never waits long; no other screen reads it.
enum { READ_GAP = 2 * NUM_MENU_ITEMS };

EM_JS(int, port_poll_event, (SDL_Event * event, int read_gap), {
    if (!event) return SDL.pollEvent(event);
    SDL.events = SDL.events.filter(function(e) { return !(typeof e === 'object' && e.touch); });
    var tap = Module['webTap'];
    if (tap) {
        if (tap.held && tap.landingTaken && (tap.readSinceLanding || tap.pollsSinceRead >= read_gap)) {
            SDL.events.push.apply(SDL.events, tap.held);
            tap.held = null;
        }
        if (tap.landing && SDL.events[0] === tap.landing) {
            tap.landing = null;
            tap.landingTaken = true;
        }
    }
    return SDL.pollEvent(event);
});

// The game read the pointer (SDL_GetMouseState), or one of its polls found the queue empty.
EM_JS(void, web_pointer_read, (void), {
    var tap = Module['webTap'];
    if (!tap) return;
    tap.pollsSinceRead = 0;
    if (tap.landingTaken) tap.readSinceLanding = true;
});

EM_JS(void, web_poll_ended, (void), {
    if (Module['webTap']) Module['webTap'].pollsSinceRead++;
});

// The port's own pointer and buttons, as its SDL_GetMouseState gives them.
EM_JS(int, port_mouse_state, (int *x, int *y), {
    if (x) HEAP32[x >> 2] = Browser.mouseX;
    if (y) HEAP32[y >> 2] = Browser.mouseY;
    return SDL.buttonState;
});

// 1 when all that is queued is a release (and the port's touch events, dropped unread).
EM_JS(int, port_only_a_release_left, (void), {
    var left = SDL.events.filter(function(e) { return !(typeof e === 'object' && e.touch); });
    return left.length > 0 && left.every(function(e) { return typeof e === 'object' && e.type === 'mouseup'; });
});

// Touch, as a player of a pairs game expects it, made into the mouse the game reads (the port
// makes touches mouse presses too, but queues a touch event of SDL 2 behind each, which an SDL
// 1.2 game takes for one more event: the menu never saw its press last).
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
EM_JS(void, web_touch_install, (void), {
    var HOLD_MS = 500;
    var canvas = Module['canvas'];
    var field = document.getElementById('namefield');
    var finger = null; // the touch being followed: its identifier, place, hold timer, right press made
    var naming = false;
    // The latest finger's move to where it landed, whether the game has taken it and read the
    // pointer since, and a tap's press and release held until then (port_poll_event).
    var tap = Module['webTap'] = { landing: null, landingTaken: false, readSinceLanding: false,
                                   pollsSinceRead: 1e9, held: null };
    function mouse(type, button, at) {
        return { type: type, button: button, pageX: at.pageX, pageY: at.pageY };
    }
    function push(type, button, at) {
        SDL.events.push(mouse(type, button, at));
    }
    function key(code) {
        SDL.events.push({ type: 'keydown', keyCode: code });
        SDL.events.push({ type: 'keyup', keyCode: code });
    }
    function onGame(event) { return event.target === canvas; }
    function ownTouch(event) {
        if (finger) {
            for (var i = 0; i < event.changedTouches.length; i++)
                if (event.changedTouches[i].identifier === finger.id) return event.changedTouches[i];
        }
        return null;
    }
    // On the document, in the capture phase: before the port's own listeners on the canvas.
    document.addEventListener('touchstart', function(event) {
        if (!onGame(event)) return;
        event.preventDefault();
        event.stopPropagation();
        if (finger || event.changedTouches.length === 0) return; // a second finger plays no part
        var t = event.changedTouches[0];
        finger = { id: t.identifier, at: { pageX: t.pageX, pageY: t.pageY }, right: false };
        if (tap.held) SDL.events.push.apply(SDL.events, tap.held); // the tap before, in its turn
        tap.held = null;
        tap.landing = mouse('mousemove', 0, finger.at);
        tap.landingTaken = tap.readSinceLanding = false;
        SDL.events.push(tap.landing);
        finger.timer = setTimeout(function() {
            if (!finger) return;
            finger.right = true;
            push('mousedown', 2, finger.at);
        }, HOLD_MS);
    }, { capture: true, passive: false });
    document.addEventListener('touchmove', function(event) {
        if (!onGame(event)) return;
        event.preventDefault();
        event.stopPropagation();
    }, { capture: true, passive: false });
    function lift(event, cancelled) {
        var t = ownTouch(event);
        if (!t) return;
        event.preventDefault();
        event.stopPropagation();
        clearTimeout(finger.timer);
        if (finger.right) {
            push('mouseup', 2, finger.at);
        } else if (!cancelled) {
            tap.held = [mouse('mousedown', 0, finger.at), mouse('mouseup', 0, finger.at)];
            // Only a tap opens a keyboard, and only in its own handler.
            if (naming && field) field.focus({ preventScroll: true });
        }
        finger = null;
    }
    document.addEventListener('touchend', function(event) { lift(event, false); }, { capture: true, passive: false });
    document.addEventListener('touchcancel', function(event) { lift(event, true); }, { capture: true, passive: false });

    if (!field) return;
    // A key with a code of its own (a hardware keyboard) reaches the port as it always did; its
    // text must not come a second time.
    var keyed = false;
    field.addEventListener('keydown', function(event) {
        if (event.keyCode === 13) {
            event.preventDefault();
            event.stopPropagation();
            key(13); // the keyboard's Enter or Go is Return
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
            key(8);
            return;
        }
        for (var i = 0; i < text.length; i++) {
            var c = text.charCodeAt(i);
            if (c >= 97 && c <= 122) c -= 32; // the key of a letter, as on the desktop
            if (c === 10) c = 13;
            if (c >= 32 && c <= 90 || c === 13) key(c);
        }
    });
    Module['webNameEntry'] = function(on) {
        naming = on;
        if (!on) field.blur();
    };
});

EM_JS(void, web_tell_name_entry, (int on), {
    if (Module['webNameEntry']) Module['webNameEntry'](!!on);
});

static int release_waits; // the poll ends here; the release comes with the next one
static int touch_installed;
static int name_entry_told;

extern "C" int SDL_PollEvent(SDL_Event *event)
{
    if (!touch_installed) {
        touch_installed = 1;
        web_touch_install();
    }
    // The page's text field takes the phone's keyboard while the name box is up.
    if (entry_active != name_entry_told) {
        name_entry_told = entry_active;
        web_tell_name_entry(entry_active);
    }
    if (!event)
        return port_poll_event(NULL, READ_GAP);
    if (release_waits) {
        release_waits = 0;
        web_poll_ended();
        return 0;
    }
    if (!port_poll_event(event, READ_GAP)) {
        web_poll_ended();
        return 0;
    }
    if (event->type == SDL_MOUSEBUTTONDOWN && port_only_a_release_left())
        release_waits = 1;
    return 1;
}

extern "C" Uint8 SDL_GetMouseState(int *x, int *y)
{
    web_pointer_read();
    return (Uint8)port_mouse_state(x, y);
}
