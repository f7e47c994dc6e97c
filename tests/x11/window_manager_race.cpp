// window_manager_race.cpp -- one try of a program opening its window while openbox starts, for
// window_manager_race.sh to run many times in a row, each on a fresh X server
//
// Starts openbox, waits as MODE says, starts PROGRAM at once and reports whether a window
// captioned CAPTION was shown within SECONDS (20 by default). PROGRAM prints "window" once
// SDL_SetVideoMode has returned (tests/runtime/window_start_repro.cpp).
//   none       no wait at all: the program starts while openbox is starting
//   announced  until openbox marks the root window with _NET_SUPPORTING_WM_CHECK, which it does
//              early in its start
//   started    start_window_manager: until openbox runs its --startup command, its own signal
//              that it has finished starting
// Prints one line, "window" or "no window ...". A program left without a window is shown in gdb
// (where it waits, every thread) before it is stopped, when gdb is installed.
// Exit status: 0 window, 1 no window, 2 the try could not be made.
// Usage: window_manager_race MODE PROGRAM CAPTION [SECONDS]
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "driver.h"

// Waits until the program printed "window" and its window is viewable (1), the program ended
// (-1) or the time is up (0).
static int wait_window(pid_t pid, int out, const char *caption, double seconds, int *returned)
{
    std::string text;
    int shown = 0;
    fcntl(out, F_SETFL, O_NONBLOCK);
    wait_until(
        [&] {
            char buffer[64];
            ssize_t n = read(out, buffer, sizeof buffer);
            if (n > 0)
                text.append(buffer, (size_t)n);
            *returned = text.find("window") != std::string::npos;
            Placement where;
            int status;
            if (*returned && screen_window(caption, &where)) {
                shown = 1;
            } else if (wait_exit(pid, 0, &status)) {
                printf("no window: the program ended with status %d\n", status);
                shown = -1;
            }
            return shown;
        },
        seconds, 0.02);
    return shown;
}

int main(int argc, char **argv)
{
    if (argc < 4) {
        fprintf(stderr, "usage: window_manager_race none|announced|started PROGRAM CAPTION [SECONDS]\n");
        return 2;
    }
    std::string mode = argv[1];
    double seconds = argc > 4 ? atof(argv[4]) : 20;
    if (!display_connect()) {
        printf("no X display\n");
        return 2;
    }
    pid_t manager = 0;
    if (mode == "started") {
        manager = start_window_manager();
    } else if (mode == "none" || mode == "announced") {
        // On purpose without start_window_manager's wait: the try is whether a shorter one does.
        Launch openbox;
        openbox.args = {"openbox", "--sm-disable"};
        manager = spawn(openbox);
        if (mode == "announced" && !wait_until(screen_has_manager, 30, 0.025)) {
            stop_process(manager);
            manager = 0;
        }
    } else {
        fprintf(stderr, "window_manager_race: unknown mode %s\n", mode.c_str());
        return 2;
    }
    if (manager <= 0) {
        printf("openbox did not start\n");
        return 2;
    }

    int out = -1, returned = 0;
    Launch program;
    program.args = {argv[2], "30"};
    program.env = {"SDL_VIDEO_X11_NODIRECTCOLOR=1"};
    pid_t pid = spawn_piped(program, &out);
    int shown = pid > 0 ? wait_window(pid, out, argv[3], seconds, &returned) : -1;
    if (shown == 1) {
        printf("window\n");
    } else if (shown == 0) {
        printf("no window within %.0f s; SDL_SetVideoMode %s\n", seconds, returned ? "returned" : "never returned");
        fflush(stdout);
        std::string where = "command -v gdb >/dev/null && gdb -batch -p " + std::to_string(pid) +
                            " -ex 'thread apply all bt' 2>&1";
        if (system(where.c_str()) != 0)
            printf("(no backtrace: gdb is missing or failed)\n");
    } else if (pid <= 0) {
        printf("no window: the program could not be started\n");
    }
    fflush(stdout);
    if (shown != -1)
        stop_process(pid);
    stop_process(manager);
    return shown == 1 ? 0 : 1;
}
