// page_view.cpp -- the view on the game in a page of Chromium, through its DevTools protocol:
// its canvas read, one finger on it, the phone's keyboard typing into the page's name field
#include "page_view.h"

#include <ctype.h>
#include <stdio.h>

static std::string session; // the page the view is on; "" for the X display

// The finger: where it is down and since when, on the harness's clock; where view_point put it.
static int finger_down;
static int finger_x, finger_y;
static double finger_since;
static int point_x, point_y;

// Well under the page's half-second hold: a finger down this long is put down again before
// the lift that taps.
static const double TAP_LIMIT = 0.25;

void view_on_page(const std::string &page)
{
    session = page;
    finger_down = 0;
    point_x = point_y = 0;
}

int view_in_page(void) { return !session.empty(); }

int view_page_shot(const std::string &path)
{
    return view_in_page() && devtools_screenshot(session, "", path);
}

int page_grab(Frame *f) { return devtools_view_grab(session, f); }

int page_shown(void) { return devtools_running(); }

int page_full_screen(void)
{
    std::string value;
    return devtools_evaluate(session, "document.fullscreenElement !== null", &value) && value == "true";
}

static void put_down(int x, int y)
{
    if (!devtools_view_touch(session, x, y, 1))
        fprintf(stderr, "page view: no touch at %d,%d\n", x, y);
    finger_down = 1;
    finger_x = x;
    finger_y = y;
    finger_since = now_seconds();
}

static void take_off(void)
{
    if (finger_down)
        devtools_view_touch_cancel(session);
    finger_down = 0;
}

static void lift(void)
{
    if (finger_down)
        devtools_view_touch(session, finger_x, finger_y, 0);
    finger_down = 0;
}

void page_point(int x, int y)
{
    point_x = x;
    point_y = y;
    if (finger_down && finger_x == x && finger_y == y)
        return;
    take_off();
    put_down(x, y);
}

void page_park(void) { take_off(); }

void page_press(int button)
{
    if (finger_down && button == 1 && now_seconds() - finger_since >= TAP_LIMIT)
        take_off();
    if (!finger_down)
        put_down(point_x, point_y);
    if (button == 1)
        lift();
}

void page_release(int button)
{
    if (button != 1)
        lift();
}

void page_button(int button)
{
    if (button == 1) {
        page_press(1);
        return;
    }
    fprintf(stderr, "page view: by touch, button %d is a press held until the game answers "
                    "(hold_press), not a click\n", button);
}

static int field_focused(void)
{
    std::string value;
    return devtools_evaluate(session, "document.activeElement === document.getElementById('namefield')", &value) &&
           value == "true";
}

int page_key(const char *keysym_name)
{
    std::string name = keysym_name;
    int text = name.size() == 1 && isalnum((unsigned char)name[0]);
    if (!text && name != "Return") {
        fprintf(stderr, "page view: no key %s on a phone's keyboard\n", keysym_name);
        return 0;
    }
    // The keyboard comes up when a tap on the game gives the field the focus.
    if (!field_focused()) {
        int x, y;
        name_box_point(&x, &y);
        page_point(x, y);
        page_press(1);
        if (!wait_until(field_focused, SCREEN_WAIT, 0.02)) {
            fprintf(stderr, "page view: a tap on the name box gave the name field no focus\n");
            return 0;
        }
    }
    return text ? devtools_insert_text(session, name) : devtools_key(session, "Enter");
}
