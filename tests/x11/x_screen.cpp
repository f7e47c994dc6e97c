// x_screen.cpp -- the whole X screen as a player sees it, and the programs shown on it
#include "x_screen.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include "bot.h"
#include "x_find.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static Display *display;

static int ignore_x_errors(Display *, XErrorEvent *) { return 0; } // windows vanish mid-walk

int screen_connect(void)
{
    if (!display && (display = XOpenDisplay(NULL)) != NULL)
        XSetErrorHandler(ignore_x_errors);
    return display != NULL;
}

void screen_size(int *w, int *h)
{
    *w = DisplayWidth(display, DefaultScreen(display));
    *h = DisplayHeight(display, DefaultScreen(display));
}

static unsigned channel(unsigned long p, unsigned long mask, int bits)
{
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        shift++;
    }
    return mask ? (unsigned)(((p >> shift) & mask) * ((1u << bits) - 1) / mask) : 0;
}

int screen_grab(ScreenShot *shot)
{
    screen_size(&shot->w, &shot->h);
    XImage *image = XGetImage(display, DefaultRootWindow(display), 0, 0, (unsigned)shot->w,
                              (unsigned)shot->h, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    shot->px.resize((size_t)shot->w * shot->h);
    for (int y = 0; y < shot->h; y++)
        for (int x = 0; x < shot->w; x++) {
            unsigned long p = XGetPixel(image, x, y);
            shot->px[(size_t)y * shot->w + x] = (uint16_t)(channel(p, image->red_mask, 5) << 11 |
                                                           channel(p, image->green_mask, 6) << 5 |
                                                           channel(p, image->blue_mask, 5));
        }
    XDestroyImage(image);
    return 1;
}

int screen_window(const char *caption, Placement *where)
{
    XSync(display, False);
    Window w = find_captioned(display, DefaultRootWindow(display), caption), child;
    XWindowAttributes a;
    if (!w || !XGetWindowAttributes(display, w, &a) || a.map_state != IsViewable)
        return 0;
    XTranslateCoordinates(display, w, DefaultRootWindow(display), 0, 0, &where->x, &where->y, &child);
    where->w = a.width;
    where->h = a.height;
    return 1;
}

int screen_covered(void)
{
    XSync(display, False);
    Window root, parent, *children = NULL;
    unsigned int count = 0;
    int w, h, covered = 0;
    screen_size(&w, &h);
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return 0;
    for (unsigned int i = 0; i < count && !covered; i++) {
        XWindowAttributes a;
        covered = XGetWindowAttributes(display, children[i], &a) && a.map_state == IsViewable &&
                  a.x <= 0 && a.y <= 0 && a.x + a.width >= w && a.y + a.height >= h;
    }
    if (children)
        XFree(children);
    return covered;
}

int screen_has_manager(void)
{
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False), type;
    int format;
    unsigned long count = 0, after;
    unsigned char *data = NULL;
    int found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                   &format, &count, &after, &data) == Success &&
                count == 1;
    if (data)
        XFree(data);
    return found;
}

// A player's desktop has a window manager; openbox is a light one.
pid_t start_window_manager(void)
{
    // A server that has only just come up may turn the first connection away: try again.
    for (int attempt = 0; attempt < 3; attempt++) {
        pid_t pid = spawn({"openbox", "--sm-disable"}, {}, NULL);
        int status, ended = 0;
        for (int tries = 0; pid > 0 && tries < 200 && !(ended = wait_exit(pid, 0, &status)); tries++) {
            if (screen_has_manager())
                return pid;
            pause_seconds(0.025);
        }
        if (!ended)
            stop_game(pid);
        pause_seconds(0.2);
    }
    return 0;
}

void screen_click(int x, int y)
{
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XFlush(display);
    pause_seconds(0.15); // the program sees the pointer arrive before the press
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XFlush(display);
    pause_seconds(0.05);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
}

pid_t spawn(const std::vector<std::string> &args, const std::vector<std::string> &env, int *out_fd)
{
    int pipe_fds[2] = {-1, -1};
    if (out_fd && pipe(pipe_fds) != 0)
        return -1;
    pid_t pid = fork();
    if (pid != 0) {
        if (out_fd) {
            close(pipe_fds[1]);
            *out_fd = pipe_fds[0];
        }
        return pid;
    }
    if (out_fd) {
        dup2(pipe_fds[1], 1);
        close(pipe_fds[0]);
        close(pipe_fds[1]);
    }
    for (const std::string &setting : env)
        putenv(strdup(setting.c_str()));
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(strdup(a.c_str()));
    argv.push_back(NULL);
    execvp(argv[0], argv.data());
    _exit(127);
}
