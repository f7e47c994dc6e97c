// placement.cpp -- where the game's 640 x 480 picture lies on the screen, on each SDL 1.2 runtime
#include "driver.h"

void picture_point(const Placement &p, int x, int y, int *px, int *py)
{
    *px = p.x + (2 * x + 1) * p.w / (2 * VIEW_W);
    *py = p.y + (2 * y + 1) * p.h / (2 * VIEW_H);
}

Placement window_without_manager(int screen_w, int screen_h)
{
    if (sdl_runtime() == RUNTIME_COMPAT)
        return Placement{(screen_w - VIEW_W) / 2, (screen_h - VIEW_H) / 2, VIEW_W, VIEW_H};
    return Placement{0, 0, VIEW_W, VIEW_H};
}

Placement full_screen_picture(int screen_w, int screen_h)
{
    int w = VIEW_W, h = VIEW_H;
    if (sdl_runtime() == RUNTIME_COMPAT) {
        // The larger scale at which the whole picture still fits, as SDL 2's logical size does.
        if (screen_w * VIEW_H <= screen_h * VIEW_W) {
            w = screen_w;
            h = screen_w * VIEW_H / VIEW_W;
        } else {
            h = screen_h;
            w = screen_h * VIEW_W / VIEW_H;
        }
    }
    return Placement{(screen_w - w) / 2, (screen_h - h) / 2, w, h};
}
