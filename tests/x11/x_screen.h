// x_screen.h -- the whole X screen as a player sees it: its pixels, its top windows, the pointer
#pragma once

#include <stdint.h>
#include <sys/types.h>

#include <string>
#include <vector>

#include "sdl_runtime.h"

struct ScreenShot {
    int w = 0, h = 0;
    std::vector<uint16_t> px; // 5-6-5, row by row
    uint16_t at(int x, int y) const { return px[(size_t)y * w + x]; }
};

int screen_connect(void);                     // opens DISPLAY; 0 when there is none
void screen_size(int *w, int *h);
int screen_grab(ScreenShot *shot);            // the root window's pixels
int screen_window(const char *caption, Placement *where); // a captioned window's inside, on the screen
int screen_covered(void);                     // 1 while a viewable top window covers the whole screen
int screen_has_manager(void);                 // 1 while a window manager runs
pid_t start_window_manager(void);             // openbox, once it has finished starting; 0 on failure
void screen_click(int x, int y);              // move there, press and release the left button
void screen_point(int x, int y);              // the pointer there
void screen_button(int down);                 // the left button pressed (1) or released (0)

// A child process with the given arguments (the program found on PATH unless named with a
// folder) and environment additions; its standard output comes through out_fd when out_fd is
// not NULL. wait_exit and stop_game (tests/e2e/bot.h) end it.
pid_t spawn(const std::vector<std::string> &args, const std::vector<std::string> &env, int *out_fd);
