// web_video.cpp -- SDL's video driver in a web page: the screen a 16-bit surface in the program's memory, shown on the page's canvas
#include "platform/platform.h"
#include "platform/web.h"

#include <SDL.h>
extern "C" {
#include "video/SDL_sysvideo.h"
// SDL's own, from its pixel formats (src/video/SDL_pixels_c.h of its source), as its drivers call it.
SDL_PixelFormat *SDL_ReallocFormat(SDL_Surface *surface, int bpp, Uint32 Rmask, Uint32 Gmask, Uint32 Bmask,
                                   Uint32 Amask);
}

#include <emscripten.h>

// SDL's own software video core draws every surface, the screen too: fills, blits, colour keys
// and conversions run as on the desktop, on the screen's 16-bit pixels in the program's memory.
// This driver only keeps that screen and puts what the game flips onto the page's canvas.
//
// A flip (or an update of part of the screen) converts what it updates to the canvas's RGBA,
// into a frame of its own beside the screen, and at the display's next refresh the page puts
// that frame on the canvas, once, however often the game flipped since: the page never shows a
// frame half drawn, and never draws a frame the display does not show.

struct SDL_PrivateVideoData {
    Uint16 *screen_pixels; // the screen surface's pixels
    Uint32 *frame;         // the last flipped frame, as the canvas's RGBA
    int w, h;
};

// The screen's format: 16 bits a pixel, 5-6-5, as on a 16-bit desktop.
enum { SCREEN_BPP = 16 };
static const Uint32 RED_MASK = 0xf800, GREEN_MASK = 0x07e0, BLUE_MASK = 0x001f;

// The page's side: the canvas takes the mode's size; an updated area joins what the next
// refresh puts on the canvas; that refresh puts the frame there with putImageData. The frame's
// ImageData is a view of the program's memory, made again if the memory grows (which replaces
// its buffer). web_timer.cpp waits for the refresh of a whole frame (a flip; the menu updates
// its lines one by one) through Module['webFrames'].afterPresent.
EM_JS(void, web_frame_mode, (Uint32 * frame, int width, int height, int fullscreen), {
    var canvas = Module['canvas'];
    if (canvas.width !== width) canvas.width = width;
    if (canvas.height !== height) canvas.height = height;
    // A rest waiting for the last mode's frame waits for this one's.
    var before = Module['webFrames'];
    Module['webFrames'] = { context: canvas.getContext('2d', { alpha: false }), pixels: frame, width: width,
                            height: height, image: null, buffer: null, waiting: false, whole: false,
                            afterPresent: before ? before.afterPresent : [],
                            left: width, top: height, right: 0, bottom: 0 };
    if (Module['setFullscreen']) Module['setFullscreen'](fullscreen);
});

EM_JS(void, web_frame_updated, (int x, int y, int w, int h), {
    var frames = Module['webFrames'];
    if (!frames) return;
    frames.left = Math.min(frames.left, x);
    frames.top = Math.min(frames.top, y);
    frames.right = Math.max(frames.right, x + w);
    frames.bottom = Math.max(frames.bottom, y + h);
    if (w === frames.width && h === frames.height) frames.whole = true;
    if (frames.waiting) return;
    frames.waiting = true;
    requestAnimationFrame(function() {
        if (Module['webFrames'] !== frames) return; // a new mode's frame has its own refresh
        if (frames.buffer !== HEAPU8.buffer) {
            frames.buffer = HEAPU8.buffer;
            var bytes = new Uint8ClampedArray(frames.buffer, frames.pixels, frames.width * frames.height * 4);
            frames.image = new ImageData(bytes, frames.width, frames.height);
        }
        if (frames.right > frames.left && frames.bottom > frames.top)
            frames.context.putImageData(frames.image, 0, 0, frames.left, frames.top,
                                        frames.right - frames.left, frames.bottom - frames.top);
        frames.left = frames.width;
        frames.top = frames.height;
        frames.right = frames.bottom = 0;
        frames.waiting = frames.whole = false;
        var waiting = frames.afterPresent;
        frames.afterPresent = [];
        waiting.forEach(function(wake) { wake(); });
    });
});

EM_JS(void, web_frame_close, (void), {
    Module['webFrames'] = null;
    if (Module['ended']) Module['ended']();
});

EM_JS(void, web_cursor_show, (int on), {
    Module['canvas'].style.cursor = on ? 'default' : 'none';
});

static int web_video_init(SDL_VideoDevice *device, SDL_PixelFormat *vformat)
{
    vformat->BitsPerPixel = SCREEN_BPP;
    vformat->BytesPerPixel = SCREEN_BPP / 8;
    vformat->Rmask = RED_MASK;
    vformat->Gmask = GREEN_MASK;
    vformat->Bmask = BLUE_MASK;
    // Before the first mode, the "desktop" is the page's canvas.
    device->info.current_w = EM_ASM_INT({ return Module['canvas'].width; });
    device->info.current_h = EM_ASM_INT({ return Module['canvas'].height; });
    web_input_install();
    return 0;
}

// Any size; every mode is the same 16-bit screen.
static SDL_Rect **web_list_modes(SDL_VideoDevice *, SDL_PixelFormat *, Uint32) { return (SDL_Rect **)-1; }

static void free_screen(SDL_PrivateVideoData *hidden)
{
    SDL_free(hidden->screen_pixels);
    SDL_free(hidden->frame);
    hidden->screen_pixels = NULL;
    hidden->frame = NULL;
}

// A mode with SDL_FULLSCREEN asks the page for full screen, one without it leaves full screen.
static SDL_Surface *web_set_video_mode(SDL_VideoDevice *device, SDL_Surface *current, int width, int height,
                                       int bpp, Uint32 flags)
{
    (void)bpp; // the screen is always 16 bits a pixel; SDL converts on a shadow surface otherwise
    SDL_PrivateVideoData *hidden = device->hidden;
    free_screen(hidden);
    size_t pixels = (size_t)width * (size_t)height;
    hidden->screen_pixels = (Uint16 *)SDL_malloc(pixels * sizeof(Uint16));
    hidden->frame = (Uint32 *)SDL_malloc(pixels * sizeof(Uint32));
    if (!hidden->screen_pixels || !hidden->frame) {
        free_screen(hidden);
        SDL_SetError("Couldn't allocate the screen for a %dx%d mode", width, height);
        return NULL;
    }
    SDL_memset(hidden->screen_pixels, 0, pixels * sizeof(Uint16));
    if (!SDL_ReallocFormat(current, SCREEN_BPP, RED_MASK, GREEN_MASK, BLUE_MASK, 0)) {
        free_screen(hidden);
        SDL_SetError("Couldn't allocate the screen's pixel format");
        return NULL;
    }
    current->flags = flags & SDL_FULLSCREEN;
    hidden->w = current->w = width;
    hidden->h = current->h = height;
    current->pitch = (Uint16)(width * 2);
    current->pixels = hidden->screen_pixels;
    frame_from_screen(hidden->screen_pixels, width, hidden->frame, 0, 0, width, height);
    web_frame_mode(hidden->frame, width, height, (flags & SDL_FULLSCREEN) != 0);
    web_frame_updated(0, 0, width, height);
    return current;
}

// A 16-bit screen has no palette to set.
static int web_set_colors(SDL_VideoDevice *, int, int, SDL_Color *) { return 1; }

static void web_update_rects(SDL_VideoDevice *device, int count, SDL_Rect *rects)
{
    SDL_PrivateVideoData *hidden = device->hidden;
    if (!hidden->frame)
        return;
    for (int i = 0; i < count; i++) {
        const SDL_Rect *r = &rects[i];
        if (r->w == 0 || r->h == 0)
            continue;
        frame_from_screen(hidden->screen_pixels, hidden->w, hidden->frame, r->x, r->y, r->w, r->h);
        web_frame_updated(r->x, r->y, r->w, r->h);
    }
}

// The game's end (EXIT, or a failure) closes the screen: the page says the game has ended.
static void web_video_quit(SDL_VideoDevice *device)
{
    free_screen(device->hidden);
    device->screen->pixels = NULL;
    web_frame_close();
}

// No surface but the screen lives in the driver; the screen needs no lock.
static int web_alloc_hw_surface(SDL_VideoDevice *, SDL_Surface *) { return -1; }
static void web_free_hw_surface(SDL_VideoDevice *, SDL_Surface *) {}
static int web_lock_hw_surface(SDL_VideoDevice *, SDL_Surface *) { return 0; }
static void web_unlock_hw_surface(SDL_VideoDevice *, SDL_Surface *) {}

// The pointer is the browser's own, shown over the canvas or hidden: without a cursor of the
// driver's, SDL would draw its arrow into the game's frames.
struct WMcursor {
    int unused;
};
static WMcursor the_cursor;

static WMcursor *web_create_cursor(SDL_VideoDevice *, Uint8 *, Uint8 *, int, int, int, int) { return &the_cursor; }
static void web_free_cursor(SDL_VideoDevice *, WMcursor *) {}
static int web_show_cursor(SDL_VideoDevice *, WMcursor *cursor)
{
    web_cursor_show(cursor != NULL);
    return 1;
}

static void web_init_keymap(SDL_VideoDevice *) {}
static void web_pump_events(SDL_VideoDevice *) { web_input_pump(); }

static void web_delete_device(SDL_VideoDevice *device) { web_device_free(device, device->hidden); }

static int web_video_available(void) { return 1; }

static SDL_VideoDevice *web_create_device(int)
{
    void *device_memory, *hidden;
    if (!web_device_alloc(&device_memory, sizeof(SDL_VideoDevice), &hidden, sizeof(SDL_PrivateVideoData)))
        return NULL;
    SDL_VideoDevice *device = (SDL_VideoDevice *)device_memory;
    device->hidden = (SDL_PrivateVideoData *)hidden;
    device->VideoInit = web_video_init;
    device->ListModes = web_list_modes;
    device->SetVideoMode = web_set_video_mode;
    device->SetColors = web_set_colors;
    device->UpdateRects = web_update_rects;
    device->VideoQuit = web_video_quit;
    device->AllocHWSurface = web_alloc_hw_surface;
    device->LockHWSurface = web_lock_hw_surface;
    device->UnlockHWSurface = web_unlock_hw_surface;
    device->FreeHWSurface = web_free_hw_surface;
    device->CreateWMCursor = web_create_cursor;
    device->FreeWMCursor = web_free_cursor;
    device->ShowWMCursor = web_show_cursor;
    device->InitOSKeymap = web_init_keymap;
    device->PumpEvents = web_pump_events;
    device->free = web_delete_device;
    return device;
}

// SDL's list of video drivers takes this one in its dummy driver's slot (scripts/web.sh
// compiles SDL so).
extern "C" VideoBootStrap web_video_bootstrap = {"web", "the web page's canvas", web_video_available,
                                                 web_create_device};
