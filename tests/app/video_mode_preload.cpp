// video_mode_preload.cpp -- preloaded into the real program by the command-line tests
// Records every video mode the program asks for (video_mode_log.cpp) and answers the menu's
// first look at its input with a window close, so that the program ends by itself. At the
// end it writes the modes, then "menu in full screen" or "menu in a window" for the mode the
// menu ran in, to the file named by QUORB_VIDEO_LOG. QUORB_REFUSE_VIDEO_MODES="after count"
// makes calls fail as refuse_video_modes says.
#include "video_mode_log.h"

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static const char *menu_mode = "menu never shown";

extern "C" int SDL_PollEvent(SDL_Event *event)
{
    static auto real = (decltype(&SDL_PollEvent))dlsym(RTLD_NEXT, "SDL_PollEvent");
    static int closed;
    if (closed || !event)
        return real ? real(event) : 0;
    closed = 1;
    SDL_Surface *shown = SDL_GetVideoSurface();
    menu_mode = shown && (shown->flags & SDL_FULLSCREEN) ? "menu in full screen" : "menu in a window";
    memset(event, 0, sizeof *event);
    event->type = SDL_QUIT;
    return 1;
}

__attribute__((constructor)) static void read_refusals(void)
{
    int after = 0, count = 0;
    const char *refusals = getenv("QUORB_REFUSE_VIDEO_MODES");
    if (refusals && sscanf(refusals, "%d %d", &after, &count) == 2)
        refuse_video_modes(after, count);
}

__attribute__((destructor)) static void write_video_log(void)
{
    const char *path = getenv("QUORB_VIDEO_LOG");
    FILE *out = path ? fopen(path, "w") : NULL;
    if (!out)
        return;
    fprintf(out, "%s%s\n", video_mode_log_text().c_str(), menu_mode);
    fclose(out);
}
