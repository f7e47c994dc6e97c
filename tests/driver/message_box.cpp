// message_box.cpp -- the message box the Windows program shows on a fatal failure, after its
// own window has gone: found by the game's caption, seen drawn, closed by a click on its OK
#include "driver.h"
#include "x_display.h"

#include <stdio.h>

enum {
    MAX_CAPTIONED = 8,
    BOX_BUTTON_FROM_FOOT = 22, // the OK button's middle above the box's foot
    BOX_DARK_PIXELS = 150,     // its text, icon and button; far fewer while it is still blank
    BOX_DARK_SUM = 300,        // below this sum of the 8-bit channels a pixel counts as dark
};

// Every viewable window with the game's caption, on the screen: the one captioned window at or
// under each top window.
static int captioned_windows(Placement *found, int most)
{
    XSync(x_display, False);
    Window root, parent, *children = NULL;
    unsigned int count = 0;
    int n = 0;
    if (!XQueryTree(x_display, DefaultRootWindow(x_display), &root, &parent, &children, &count))
        return 0;
    for (unsigned int i = 0; i < count && n < most; i++) {
        Window w = find_captioned(children[i], GAME_CAPTION), child;
        XWindowAttributes a;
        if (!w || !XGetWindowAttributes(x_display, w, &a) || a.map_state != IsViewable)
            continue;
        XTranslateCoordinates(x_display, w, root, 0, 0, &found[n].x, &found[n].y, &child);
        found[n].w = a.width;
        found[n].h = a.height;
        n++;
    }
    if (children)
        XFree(children);
    return n;
}

std::string captioned_list(void)
{
    Placement found[MAX_CAPTIONED];
    int n = captioned_windows(found, MAX_CAPTIONED);
    std::string list;
    for (int i = 0; i < n; i++) {
        char one[64];
        snprintf(one, sizeof one, "%s%dx%d+%d+%d", i ? " " : "", found[i].w, found[i].h, found[i].x, found[i].y);
        list += one;
    }
    return n ? list : "none";
}

// The box, when the only captioned windows are not the game's 640 x 480 one.
static int box_shown(Placement *where)
{
    Placement found[MAX_CAPTIONED];
    int n = captioned_windows(found, MAX_CAPTIONED), box = 0;
    for (int i = 0; i < n; i++) {
        if (found[i].w == VIEW_W && found[i].h == VIEW_H)
            return 0;
        if (!box++)
            *where = found[i];
    }
    return box > 0;
}

// The box shows its text, icon and button: many dark pixels on its light face.
static int box_drawn(const ScreenShot *shot)
{
    int dark = 0;
    for (uint16_t p : shot->px) {
        int r = (p >> 11) * 255 / 31, g = ((p >> 5) & 63) * 255 / 63, b = (p & 31) * 255 / 31;
        dark += r + g + b < BOX_DARK_SUM;
    }
    return dark >= BOX_DARK_PIXELS;
}

int message_box_wait(double bound, Placement *where, ScreenShot *shot)
{
    ScreenShot previous;
    int ok = wait_until(
        [&]() -> int {
            if (!box_shown(where) || !screen_grab(shot, where->x, where->y, where->w, where->h))
                return 0;
            // Drawn, and the same in two looks: the box is up and takes input.
            int steady = previous.w == shot->w && previous.h == shot->h && previous.px == shot->px;
            previous = *shot;
            return steady && box_drawn(shot);
        },
        bound, 0.05);
    if (!ok)
        fprintf(stderr, "no message box; windows with the game's caption: %s\n", captioned_list().c_str());
    return ok;
}

int message_box_ok(const Placement &where, double bound)
{
    // The mouse rather than the keyboard: a key goes to Wine's idea of the focus, which may not
    // yet be the box, while a click goes to the window under the pointer.
    screen_click(where.x + where.w / 2, where.y + where.h - BOX_BUTTON_FROM_FOOT);
    if (wait_until([] { return !window_shown(GAME_CAPTION); }, bound, 0.05))
        return 1;
    fprintf(stderr, "the message box stayed; windows with the game's caption: %s\n", captioned_list().c_str());
    return 0;
}
