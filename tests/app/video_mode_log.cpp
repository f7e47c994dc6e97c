// video_mode_log.cpp -- records SDL_SetVideoMode calls, then makes the real one (or refuses)
#include "video_mode_log.h"

#include <dlfcn.h>
#include <stdio.h>

static VideoModeCall calls[MAX_VIDEO_MODE_LOG];
static int num_calls;
// Passes are used up before refusals; with both at zero every call is handed on.
static int passes_left, refusals_left;

void video_mode_log_clear(void) { num_calls = 0; }
int video_mode_log_count(void) { return num_calls; }
const VideoModeCall *video_mode_log_entry(int i) { return &calls[i]; }
void refuse_video_modes(int after, int count)
{
    passes_left = after;
    refusals_left = count;
}

std::string video_mode_log_text(void)
{
    std::string text;
    for (int i = 0; i < num_calls; i++) {
        char line[64];
        snprintf(line, sizeof line, "%d %d %d 0x%08x%s\n", calls[i].width, calls[i].height, calls[i].bpp,
                 (unsigned)calls[i].flags, calls[i].refused ? " refused" : "");
        text += line;
    }
    return text;
}

extern "C" SDL_Surface *SDL_SetVideoMode(int width, int height, int bpp, Uint32 flags)
{
    // RTLD_NEXT looks past this definition to the next one in the search order; a plain lookup by
    // name could find this function again and recurse.
    static auto real = (decltype(&SDL_SetVideoMode))dlsym(RTLD_NEXT, "SDL_SetVideoMode");
    // With after 1 and count 1, the first call takes passes_left to 0, the second is refused and
    // the third goes through.
    int refused = passes_left == 0 && refusals_left > 0;
    if (refused)
        refusals_left--;
    else if (passes_left > 0)
        passes_left--;
    // A full log drops only the entry; the call is still refused or handed on.
    if (num_calls < MAX_VIDEO_MODE_LOG)
        calls[num_calls++] = {width, height, bpp, flags, refused};
    if (refused) {
        SDL_SetError("refused by the test");
        return NULL;
    }
    return real ? real(width, height, bpp, flags) : NULL;
}
