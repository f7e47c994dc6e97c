// sdl_runtime.h -- the SDL 1.2 runtime a window test runs on, and how the two runtimes differ in
// what a test may expect of the real window
//
// The window tests run twice: on classic SDL 1.2, which the game is built against, and on
// sdl12-compat (SDL 1.2 over SDL 2, the libSDL-1.2 of current distributions). The registration
// names the runtime in QUORB_SDL_RUNTIME ("classic" or "compat"); unset means classic. Where
// each runtime puts the game's picture on the screen is the driver library's (placement.cpp),
// which asks sdl_runtime() here.
#pragma once

#include <string>

enum SdlRuntime { RUNTIME_CLASSIC, RUNTIME_COMPAT };

int sdl_runtime(void); // the runtime this test was registered for
const char *sdl_runtime_name(int runtime);

// ---- telling the runtimes apart

// sdl12-compat reports itself as 1.2.50 and later; classic SDL 1.2 ended at 1.2.15.
int runtime_of_version(int major, int minor, int patch); // -1 when it is no SDL 1.2 at all
// The SDL libraries mapped into a process (its /proc/PID/maps), one path a line.
std::string sdl_libraries_of(const std::string &maps_file);
// From the file of libSDL-1.2 that was mapped (and, for sdl12-compat, libSDL2). -1: no SDL 1.2.
int runtime_of_libraries(const std::string &libraries);

// ---- what differs on the screen

// sdl12-compat reaches full screen only through a window manager: SDL 2 asks the manager to
// make the window cover the screen and from then on draws and reads the pointer as if it did.
// Without one the window keeps its 640 x 480, the scaled picture is cut off and the pointer
// lands elsewhere (tests/runtime/full_screen_repro.cpp shows it with no game code).
int full_screen_needs_window_manager(void);

// What the game's environment needs for a robot to read a scaled full screen pixel for pixel:
// sdl12-compat blends neighbouring pixels as it scales unless asked for the nearest one.
// NULL where nothing is needed.
const char *exact_picture_setting(void);
