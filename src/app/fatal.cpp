// fatal.cpp -- the single way the game ends on a failure it cannot go on from
#include "app/app.h"
#include "platform/platform.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>

#define FATAL_TEXT_MAX (DATA_PATH_MAX + 256) // room for a message that names a data file

// Prints the message on standard error, shuts SDL down when asked, shows the message where the
// system shows such things (a message box on Windows, after the window has gone), and exits.
// Nothing is freed first: SDL_Quit and the end of the process release it all.
void fatal_exit(int status, int quit_sdl, const char *format, ...)
{
    // Formatted once, for standard error and the message box alike.
    static char text[FATAL_TEXT_MAX];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    fputs(text, stderr);
    if (quit_sdl)
        SDL_Quit();
    show_fatal_message(text);
    exit(status);
}
