// fatal.cpp -- the single way the game ends on a failure it cannot go on from
#include "app/app.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>

// Prints the message on standard error, shuts SDL down when asked, and exits. Nothing is
// freed first: SDL_Quit and the end of the process release it all.
void fatal_exit(int status, int quit_sdl, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    vfprintf(stderr, format, args);
    va_end(args);
    if (quit_sdl)
        SDL_Quit();
    exit(status);
}
