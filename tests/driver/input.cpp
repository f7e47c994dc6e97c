// input.cpp -- the pointer and the keys, as XTest's fake device events (or a finger and a phone's
// keyboard on a page, page_view.cpp)
#include "driver.h"
#include "page_view.h"
#include "x_display.h"

#include <X11/extensions/XTest.h>

#include <stdio.h>

void screen_point(int x, int y)
{
    XTestFakeMotionEvent(x_display, -1, x, y, CurrentTime);
    XFlush(x_display);
}

void view_point(int x, int y)
{
    if (view_in_page()) {
        page_point(x, y);
        return;
    }
    Window w, child;
    Placement p;
    int rx = x, ry = y;
    if (picture_view(&w, &p)) {
        int wx, wy;
        picture_point(p, x, y, &wx, &wy);
        XTranslateCoordinates(x_display, w, DefaultRootWindow(x_display), wx, wy, &rx, &ry, &child);
    }
    screen_point(rx, ry);
}

void view_press(int button)
{
    if (view_in_page()) {
        page_press(button);
        return;
    }
    XTestFakeButtonEvent(x_display, (unsigned)button, True, CurrentTime);
    XFlush(x_display);
}

void view_release(int button)
{
    if (view_in_page()) {
        page_release(button);
        return;
    }
    XTestFakeButtonEvent(x_display, (unsigned)button, False, CurrentTime);
    XFlush(x_display);
}

void view_button(int button)
{
    if (view_in_page()) {
        page_button(button);
        return;
    }
    view_press(button);
    pause_seconds(0.03); // a press and its release apart, as a hand makes them
    view_release(button);
}

void view_click(int x, int y, int button)
{
    view_point(x, y);
    pause_seconds(0.06); // the pointer's move reaches the game before the press
    view_button(button);
}

void screen_button(int down)
{
    if (down)
        view_press(1);
    else
        view_release(1);
}

void screen_click(int x, int y)
{
    screen_point(x, y);
    pause_seconds(0.15); // the program sees the pointer arrive before the press
    screen_button(1);
    pause_seconds(0.05);
    screen_button(0);
}

int view_key(const char *keysym_name)
{
    if (view_in_page())
        return page_key(keysym_name);
    KeySym sym = XStringToKeysym(keysym_name);
    KeyCode code = sym ? XKeysymToKeycode(x_display, sym) : 0;
    if (!code) {
        fprintf(stderr, "no key %s on this keyboard\n", keysym_name);
        return 0;
    }
    XTestFakeKeyEvent(x_display, code, True, CurrentTime);
    XTestFakeKeyEvent(x_display, code, False, CurrentTime);
    XFlush(x_display);
    return 1;
}
