// display.cpp -- the one connection to the X server: finding windows by caption, what covers
// the screen, the window manager
#include "driver.h"
#include "x_display.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <string.h>
#include <unistd.h>

Display *x_display;

static int ignore_x_errors(Display *, XErrorEvent *) { return 0; } // windows vanish mid-walk

int display_connect(void)
{
    if (!x_display && (x_display = XOpenDisplay(NULL)) != NULL)
        XSetErrorHandler(ignore_x_errors);
    return x_display != NULL;
}

void screen_size(int *w, int *h)
{
    *w = DisplayWidth(x_display, DefaultScreen(x_display));
    *h = DisplayHeight(x_display, DefaultScreen(x_display));
}

// 1 when the window's name property holds exactly the caption's bytes.
static int named(Window w, Atom property, const char *caption)
{
    XTextProperty name;
    int found = 0;
    if (XGetTextProperty(x_display, w, &name, property) && name.value) {
        found = name.format == 8 && name.nitems == strlen(caption) &&
                memcmp(name.value, caption, name.nitems) == 0;
        XFree(name.value);
    }
    return found;
}

static Window find_under(Window w, const char *caption)
{
    // The name's bytes as they are: XFetchName reads a Latin-1 name only, and a browser names
    // its window in UTF-8. A GTK program gives WM_NAME a name that Latin-1 cannot spell in
    // compound text, and its UTF-8 bytes in _NET_WM_NAME.
    static Atom net_wm_name = XInternAtom(x_display, "_NET_WM_NAME", False);
    if (named(w, XA_WM_NAME, caption) || named(w, net_wm_name, caption))
        return w;
    Window root, parent, *children = NULL;
    unsigned int count = 0;
    Window result = 0;
    if (XQueryTree(x_display, w, &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count && !result; i++)
            result = find_under(children[i], caption);
        if (children)
            XFree(children);
    }
    return result;
}

unsigned long find_captioned(unsigned long w, const char *caption)
{
    return find_under(w ? (Window)w : DefaultRootWindow(x_display), caption);
}

int window_shown(const char *caption)
{
    XSync(x_display, False);
    return find_captioned(0, caption) != 0;
}

int screen_window(const char *caption, Placement *where)
{
    XSync(x_display, False);
    Window w = find_captioned(0, caption), child;
    XWindowAttributes a;
    if (!w || !XGetWindowAttributes(x_display, w, &a) || a.map_state != IsViewable)
        return 0;
    XTranslateCoordinates(x_display, w, DefaultRootWindow(x_display), 0, 0, &where->x, &where->y, &child);
    where->w = a.width;
    where->h = a.height;
    return 1;
}

int screen_covered(void)
{
    XSync(x_display, False);
    Window root, parent, *children = NULL;
    unsigned int count = 0;
    int w, h, covered = 0;
    screen_size(&w, &h);
    if (!XQueryTree(x_display, DefaultRootWindow(x_display), &root, &parent, &children, &count))
        return 0;
    for (unsigned int i = 0; i < count && !covered; i++) {
        XWindowAttributes a;
        covered = XGetWindowAttributes(x_display, children[i], &a) && a.map_state == IsViewable &&
                  a.x <= 0 && a.y <= 0 && a.x + a.width >= w && a.y + a.height >= h;
    }
    if (children)
        XFree(children);
    return covered;
}

int screen_has_manager(void)
{
    Atom check = XInternAtom(x_display, "_NET_SUPPORTING_WM_CHECK", False), type;
    int format;
    unsigned long count = 0, after;
    unsigned char *data = NULL;
    int found = XGetWindowProperty(x_display, DefaultRootWindow(x_display), check, 0, 1, False, XA_WINDOW,
                                   &type, &format, &count, &after, &data) == Success &&
                count == 1;
    if (data)
        XFree(data);
    return found;
}

// A player's desktop has a window manager; openbox is a light one. Openbox marks the root window
// with _NET_SUPPORTING_WM_CHECK early in its start, before it has finished taking over the
// screen; a program that opens its window in that gap may never see it mapped, and SDL 1.2
// (classic and sdl12-compat alike) then waits inside SDL_SetVideoMode for good. So the wait is
// for openbox's own signal that it has started: the --startup command, which it runs once
// everything else is set up, here one that leaves a file behind.
pid_t start_window_manager(void)
{
    char folder[] = "/tmp/quorb-openbox-XXXXXX";
    if (!mkdtemp(folder))
        return 0;
    std::string started = std::string(folder) + "/started";
    pid_t manager = 0;
    // A server that has only just come up may turn the first connection away: try again.
    for (int attempt = 0; attempt < 3 && manager <= 0; attempt++) {
        Launch openbox;
        openbox.args = {"openbox", "--sm-disable", "--startup", "touch " + started};
        // Its standard output nowhere: a caller that reads ours (wm_pid=$(xdrive manager)) would
        // otherwise wait for as long as openbox runs. Its complaints still reach standard error.
        openbox.out = "-";
        pid_t pid = spawn(openbox);
        int up = pid > 0 && wait_until([&] { return access(started.c_str(), F_OK) == 0 || !process_running(pid); },
                                       SCREEN_WAIT);
        if (up && access(started.c_str(), F_OK) == 0) {
            manager = pid;
        } else {
            stop_process(pid);
            pause_seconds(0.2);
        }
    }
    unlink(started.c_str());
    rmdir(folder);
    return manager;
}

int close_window(const char *caption)
{
    XSync(x_display, False);
    Window w = find_captioned(0, caption);
    if (!w)
        return 0;
    XEvent e;
    memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(x_display, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = (long)XInternAtom(x_display, "WM_DELETE_WINDOW", False);
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(x_display, w, False, NoEventMask, &e);
    XFlush(x_display);
    return 1;
}
