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
        pid_t pid = spawn({"openbox", "--sm-disable", "--startup", "touch " + started}, {}, NULL);
        int status, ended = 0;
        for (double end = now_seconds() + 30; pid > 0 && !ended && now_seconds() < end;) {
            if (access(started.c_str(), F_OK) == 0) {
                manager = pid;
                break;
            }
            ended = wait_exit(pid, 0, &status);
            pause_seconds(0.02);
        }
        if (manager <= 0 && !ended)
            stop_game(pid);
        if (manager <= 0)
            pause_seconds(0.2);
    }
    unlink(started.c_str());
    rmdir(folder);
    return manager;
}

void screen_point(int x, int y)
{
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XFlush(display);
}

void screen_button(int down)
{
    XTestFakeButtonEvent(display, 1, down ? True : False, CurrentTime);
    XFlush(display);
}

void screen_click(int x, int y)
{
    screen_point(x, y);
    pause_seconds(0.15); // the program sees the pointer arrive before the press
    screen_button(1);
    pause_seconds(0.05);
    screen_button(0);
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
