// window_scale.cpp -- how many times larger sdl12-compat shows the window on the player's
// desktop, and how it scales the picture
#include "app/app.h"

#include <stdio.h>
#include <stdlib.h>

// A window may take up to four fifths of the desktop's width and height: room is left for
// panels and the window's frame, and a window that fills the desktop might as well be full
// screen, which is one menu choice away.
#define DESKTOP_SHARE_NUM 4
#define DESKTOP_SHARE_DEN 5
#define MAX_WINDOW_SCALE 16 // far beyond any desktop; keeps a wild size from a wild factor

int window_scale_for(int desktop_w, int desktop_h)
{
    if (desktop_w <= 0 || desktop_h <= 0)
        return 1; // the desktop's size is unknown: today's window
    long across = (long)desktop_w * DESKTOP_SHARE_NUM / ((long)SCREEN_WIDTH * DESKTOP_SHARE_DEN);
    long down = (long)desktop_h * DESKTOP_SHARE_NUM / ((long)SCREEN_HEIGHT * DESKTOP_SHARE_DEN);
    long factor = across < down ? across : down;
    if (factor < 1)
        return 1;
    return factor > MAX_WINDOW_SCALE ? MAX_WINDOW_SCALE : (int)factor;
}

// putenv, not setenv, so that the Windows build has it too; it keeps the very text it is given.
static char method_setting[] = "SDL12COMPAT_SCALE_METHOD=nearest"; // every pixel a crisp square
static char scaling_setting[64];

void choose_scale_method(void)
{
    // sdl12-compat reads the method once, as SDL starts, and scales with it wherever it
    // scales: a larger window and full screen alike. A method the player set is never replaced.
    if (!getenv("SDL12COMPAT_SCALE_METHOD"))
        putenv(method_setting);
}

void choose_window_scale(void)
{
    // sdl12-compat reads the factor each time it opens a window; classic SDL 1.2 never does.
    // A factor the player set is never replaced.
    if (getenv("SDL12COMPAT_WINDOW_SCALING"))
        return;
    // Before the first mode is set, the current mode is the desktop's own.
    const SDL_VideoInfo *desktop = SDL_GetVideoInfo();
    int factor = desktop ? window_scale_for(desktop->current_w, desktop->current_h) : 1;
    snprintf(scaling_setting, sizeof scaling_setting, "SDL12COMPAT_WINDOW_SCALING=%d", factor);
    putenv(scaling_setting);
}
