// web_screen.cpp -- what SDL's web port does otherwise on screen: presenting whole frames, colour keys, the display format
#include "platform/platform.h"

#include <SDL.h>

#include <emscripten.h>

// The port draws the screen surface straight into the page's canvas, and the browser shows the
// canvas whenever the game waits, even with a frame half drawn. The screen surface draws into a
// canvas off the page instead; a flip copies the whole frame aside, and at the display's next
// refresh the last frame flipped goes onto the page's canvas, once: the game flips far more
// often than a display shows frames, and each frame put on the page costs the browser a
// picture of its own. The switch is made again after every video mode, which gives the screen
// surface a new canvas; a mode with SDL_FULLSCREEN asks the page for full screen, one without it
// leaves full screen.
EM_JS(void, web_present, (int want_fullscreen), {
    var surface = SDL.surfaces[SDL.screen];
    var shown = Module['canvas'];
    if (!surface) return;
    var frames = Module['webFrames'];
    if (!frames) {
        var flipped = document.createElement('canvas');
        flipped.width = shown.width;
        flipped.height = shown.height;
        frames = Module['webFrames'] = { flipped: flipped, context: flipped.getContext('2d'), waiting: false };
    }
    if (surface.canvas === shown) {
        var drawn = document.createElement('canvas');
        drawn.width = shown.width;
        drawn.height = shown.height;
        var context = drawn.getContext('2d');
        context.drawImage(shown, 0, 0);
        surface.canvas = drawn;
        surface.ctx = context;
        if (Module['setFullscreen']) Module['setFullscreen'](want_fullscreen);
    }
    frames.context.drawImage(surface.canvas, 0, 0);
    if (!frames.waiting) {
        frames.waiting = true;
        requestAnimationFrame(function() {
            frames.waiting = false;
            shown.getContext('2d').drawImage(frames.flipped, 0, 0);
        });
    }
});

static void present(SDL_Surface *surface)
{
    if (surface == SDL_GetVideoSurface())
        web_present((surface->flags & SDL_FULLSCREEN) != 0);
}

extern "C" int SDL_Flip(SDL_Surface *surface)
{
    present(surface);
    return 0;
}

extern "C" void SDL_UpdateRect(SDL_Surface *surface, Sint32 x, Sint32 y, Uint32 w, Uint32 h)
{
    (void)x;
    (void)y;
    (void)w;
    (void)h;
    present(surface);
}

extern "C" void SDL_UpdateRects(SDL_Surface *surface, int count, SDL_Rect *rects)
{
    (void)count;
    (void)rects;
    present(surface);
}

// The port's surfaces all have 4 bytes a pixel, in the screen's own format already: a copy.
extern "C" SDL_Surface *SDL_DisplayFormat(SDL_Surface *surface)
{
    return SDL_ConvertSurface(surface, surface->format, surface->flags);
}

// The port draws surfaces with the canvas's alpha and knows no colour key: pixels of the key's
// colour get alpha 0, once, when the key is set.
extern "C" int SDL_SetColorKey(SDL_Surface *surface, int flag, Uint32 key)
{
    if (!(flag & SDL_SRCCOLORKEY) || surface->format->BytesPerPixel != 4)
        return 0;
    SDL_LockSurface(surface);
    Uint32 colour = key & 0x00ffffff;
    for (int y = 0; y < surface->h; y++) {
        Uint32 *row = (Uint32 *)((Uint8 *)surface->pixels + y * surface->pitch);
        for (int x = 0; x < surface->w; x++)
            if ((row[x] & 0x00ffffff) == colour)
                row[x] = 0;
    }
    SDL_UnlockSurface(surface);
    return 0;
}

// The game ends (EXIT, or a failure) through SDL_Quit: the sound stops, and the page shows that
// the game has ended, in place of its last frame. The port's own SDL_Quit only stops the sound.
extern "C" void SDL_Quit(void)
{
    web_close_audio();
    EM_ASM({ if (Module['ended']) Module['ended'](); });
}
