// update_shim.cpp -- preloaded into the native game beside the frame shim by the phone
// benchmark: counts the screen updates that are no flip
//
// The menu puts each of its lines on the display with an SDL_UpdateRect of its own and never
// flips, so the frame shim sees no frames there; on the page each such update presents a frame
// as a flip does. This shim appends one record per SDL_UpdateRect or SDL_UpdateRects the program
// calls to the file QUORB_UPDATE_LOG names, in the frame log's layout (frame_log.h), so that the measurer reads it
// as it reads the frame shim's. SDL's own flip updates the screen through the same two routines,
// and its SDL_UpdateRect through SDL_UpdateRects: only the outermost call counts, and none
// inside a flip. Without the variable it only passes the calls on.
#include <SDL.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include "frame_log.h"

static FrameLog *update_log;
static int depth; // calls of the three routines under way, one inside another

__attribute__((constructor)) static void open_update_log(void)
{
    update_log = map_frame_log("QUORB_UPDATE_LOG");
}

static void record_update(void)
{
    if (!update_log || depth > 0)
        return;
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    uint64_t n = update_log->count;
    FrameRecord *r = &update_log->frames[n % FRAME_LOG_SIZE];
    r->end_ns = (uint64_t)t.tv_sec * 1000000000u + (uint64_t)t.tv_nsec;
    r->frame_cpu_ns = r->flip_cpu_ns = r->flip_wall_ns = 0;
    r->mode = FRAME_OTHER;
    __atomic_store_n(&update_log->count, n + 1, __ATOMIC_RELEASE); // the record first, then the count
}

extern "C" void SDL_UpdateRect(SDL_Surface *surface, Sint32 x, Sint32 y, Uint32 w, Uint32 h)
{
    static void *real;
    if (!real)
        real = dlsym(RTLD_NEXT, "SDL_UpdateRect");
    depth++;
    ((void (*)(SDL_Surface *, Sint32, Sint32, Uint32, Uint32))real)(surface, x, y, w, h);
    depth--;
    record_update();
}

extern "C" void SDL_UpdateRects(SDL_Surface *surface, int count, SDL_Rect *rects)
{
    static void *real;
    if (!real)
        real = dlsym(RTLD_NEXT, "SDL_UpdateRects");
    depth++;
    ((void (*)(SDL_Surface *, int, SDL_Rect *))real)(surface, count, rects);
    depth--;
    record_update();
}

// Preloaded after the frame shim, this is the flip the frame shim passes on to.
extern "C" int SDL_Flip(SDL_Surface *surface)
{
    static void *real;
    if (!real)
        real = dlsym(RTLD_NEXT, "SDL_Flip");
    depth++;
    int result = ((int (*)(SDL_Surface *))real)(surface);
    depth--;
    return result;
}
