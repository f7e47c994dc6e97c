// web_timer.cpp -- SDL's clock and rest in a web page: the browser's clock, and a rest that hands the browser its turn until the display shows the frame
#include "platform/platform.h"

#include <SDL.h>

#include <emscripten.h>

// SDL's clock and rest for a page, in place of the system's (scripts/web_sdl_config.h). The
// page's program runs on the browser's main thread, which shows nothing, runs no listener and
// plays no sound while the program runs. SDL_Delay gives the browser the main thread back for
// the time asked, and longer when a flipped frame is waiting to be shown: then the rest lasts
// until the display's next refresh has put it on the canvas (web_video.cpp), so that the game
// draws no frame the display cannot show. Every animation and stopwatch of the game runs on
// SDL_GetTicks, so a longer rest changes nothing in the game's time; the game only draws fewer
// frames. A page the browser hides gets no refreshes at all: the rest then ends after
// WAIT_FOR_DISPLAY_MS at most.
EM_ASYNC_JS(void, web_rest, (int ms), {
    var WAIT_FOR_DISPLAY_MS = 100;
    var from = performance.now();
    await new Promise(function(resume) {
        var frames = Module['webFrames'];
        if (!frames || !frames.waiting || !frames.whole) {
            setTimeout(resume, ms);
            return;
        }
        // Shown, and the time asked for gone by: usually the refresh comes later, and the rest
        // ends there, with one wake of the program a frame.
        var done = false;
        function shown() {
            if (done) return;
            done = true;
            var left = ms - (performance.now() - from);
            if (left > 0)
                setTimeout(resume, left);
            else
                resume();
        }
        frames.afterPresent.push(shown);
        setTimeout(shown, ms + WAIT_FOR_DISPLAY_MS);
    });
});

static double start_ms;

extern "C" void SDL_StartTicks(void) { start_ms = emscripten_get_now(); }

extern "C" Uint32 SDL_GetTicks(void) { return (Uint32)(emscripten_get_now() - start_ms); }

extern "C" void SDL_Delay(Uint32 ms) { web_rest((int)ms); }

// SDL's timer callbacks run on a thread of their own, which a page has not.
extern "C" int SDL_SYS_TimerInit(void)
{
    SDL_SetError("SDL's timers need a thread, which this page has not");
    return -1;
}
extern "C" void SDL_SYS_TimerQuit(void) {}
extern "C" int SDL_SYS_StartTimer(void) { return -1; }
extern "C" void SDL_SYS_StopTimer(void) {}
