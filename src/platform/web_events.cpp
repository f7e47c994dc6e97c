// web_events.cpp -- the page's input as the game reads it: taps as mouse clicks, the phone's keyboard as keys, a press never sharing its poll with its release
#include "platform/platform.h"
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
EM_JS(int, port_poll_event, (SDL_Event * event), {
    if (event) SDL.events = SDL.events.filter(function(e) { return !(typeof e === 'object' && e.touch); });
    return SDL.pollEvent(event);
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
//   that the menu has lit the item under the finger by the time the finger lifts and the press
//   chooses the lit item; press and release follow then, the press still down when the game
//   reads it (the release waits, below). A poll is never split anywhere else: the game's
//   drains must still take every press that came while it did not listen.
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
    function push(type, button, at) {
        SDL.events.push({ type: type, button: button, pageX: at.pageX, pageY: at.pageY });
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
        push('mousemove', 0, finger.at);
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
            push('mousedown', 0, finger.at);
            push('mouseup', 0, finger.at);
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
        field.value = '';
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
