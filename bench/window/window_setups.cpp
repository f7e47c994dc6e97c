// window_setups.cpp -- the setups the real-window benchmark measures, and how long each takes
#include "window.h"

#include <string.h>

// A fixed table of setups, searched by exact name through find_setup, with three constant plans
// beside it. Each row's last string is the name of another row in the table, or NULL for
// "classic", so renaming a row means changing the rows that name it.
const Setup setups[] = {
    {"classic", "classic SDL 1.2", 0, {NULL, NULL}, NULL},
    {"compat", "sdl12-compat", 1, {NULL, NULL}, "classic"},
    {"compat_software", "sdl12-compat, SDL_RENDER_DRIVER=software", 1, {"SDL_RENDER_DRIVER=software", NULL},
     "compat"},
    {"compat_software_no_gl", "sdl12-compat, SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0", 1,
     {"SDL_RENDER_DRIVER=software", "SDL_FRAMEBUFFER_ACCELERATION=0"}, "compat"},
    {"compat_vsync", "sdl12-compat, SDL12COMPAT_SYNC_TO_VBLANK=1", 1, {"SDL12COMPAT_SYNC_TO_VBLANK=1", NULL},
     "compat"},
    {"compat_gl_scaling_off", "sdl12-compat, SDL12COMPAT_OPENGL_SCALING=0", 1,
     {"SDL12COMPAT_OPENGL_SCALING=0", NULL}, "compat"},
};
// Taken from the table itself, so a row added above is counted and searched without further
// change.
const int num_setups = (int)(sizeof setups / sizeof setups[0]);

const Setup *find_setup(const char *name)
{
    // A null name fails the condition before strcmp can see it, so looking up the NULL at the end
    // of the "classic" row simply gives NULL.
    for (int i = 0; name && i < num_setups; i++)
        if (!strcmp(setups[i].name, name))
            return &setups[i];
    return NULL;
}

const Plan FULL_PLAN = {8, 4, 3, 1.0};
const Plan SHORT_PLAN = {4, 2, 2, 1.0};
const Plan SMOKE_PLAN = {1, 1, 1, 0.5};
