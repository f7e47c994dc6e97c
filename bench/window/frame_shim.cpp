// frame_shim.cpp -- preloaded into the game or the reference program: times every frame and flip
//
// Wraps SDL_Flip and reads the flipping thread's CPU clock around it, so a frame's CPU time runs
// from the end of one flip to the end of the next: drawing, input, the frame's rest and the flip
// itself, on whichever SDL 1.2 runtime the program was started. The game needs no change for it.
// A few more wrappers tell the round's frames apart by what the game calls before a flip: a poll
// of input in a play frame, the nomatch sound before a mismatch pause, the combo sound before a
// celebration, the music's start and fade around a round. QUORB_FRAME_LOG names the shared file
// the records go to (layout in frame_log.h); without it the shim only passes the calls on.
#include "app/app.h"
#include "frame_log.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

static FrameLog *frame_log;
static uint32_t frame_mode = FRAME_OTHER;
static int in_round;          // 1 from the music's start to its fade
static uint64_t previous_cpu; // thread CPU when the previous flip returned; 0 before the first

static uint64_t clock_ns(clockid_t clock)
{
    struct timespec t;
    clock_gettime(clock, &t);
    return (uint64_t)t.tv_sec * 1000000000u + (uint64_t)t.tv_nsec;
}

static uint32_t clamp32(uint64_t ns) { return ns > 0xffffffffu ? 0xffffffffu : (uint32_t)ns; }

// The next definition of an SDL or mixer routine after this library, looked up once.
static void *next_symbol(void **cache, const char *name)
{
    if (!*cache)
        *cache = dlsym(RTLD_NEXT, name);
    return *cache;
}

__attribute__((constructor)) static void open_frame_log(void)
{
    frame_log = map_frame_log("QUORB_FRAME_LOG");
}

static void record_frame(uint64_t cpu_before, uint64_t cpu_after, uint64_t wall_before, uint64_t wall_after)
{
    uint64_t n = frame_log->count;
    FrameRecord *r = &frame_log->frames[n % FRAME_LOG_SIZE];
    r->end_ns = wall_after;
    r->frame_cpu_ns = previous_cpu ? clamp32(cpu_after - previous_cpu) : 0;
    r->flip_cpu_ns = clamp32(cpu_after - cpu_before);
    r->flip_wall_ns = clamp32(wall_after - wall_before);
    r->mode = frame_mode;
    __atomic_store_n(&frame_log->count, n + 1, __ATOMIC_RELEASE); // the record first, then the count
}

extern "C" int SDL_Flip(SDL_Surface *surface)
{
    static void *real;
    int (*flip)(SDL_Surface *) = (int (*)(SDL_Surface *))next_symbol(&real, "SDL_Flip");
    uint64_t cpu_before = clock_ns(CLOCK_THREAD_CPUTIME_ID);
    uint64_t wall_before = clock_ns(CLOCK_MONOTONIC);
    int result = flip(surface);
    uint64_t wall_after = clock_ns(CLOCK_MONOTONIC);
    uint64_t cpu_after = clock_ns(CLOCK_THREAD_CPUTIME_ID);
    if (frame_log)
        record_frame(cpu_before, cpu_after, wall_before, wall_after);
    previous_cpu = cpu_after;
    return result;
}

// A play frame polls input before it flips; pause and celebration frames never do.
extern "C" int SDL_PollEvent(SDL_Event *event)
{
    static void *real;
    frame_mode = in_round ? FRAME_PLAY : FRAME_OTHER;
    return ((int (*)(SDL_Event *))next_symbol(&real, "SDL_PollEvent"))(event);
}

// The nomatch sound starts a mismatch pause (a match's sound on the same channel is followed by
// a poll before any flip); the combo sound starts a celebration. Mix_PlayChannel is a macro.
extern "C" int Mix_PlayChannelTimed(int channel, Mix_Chunk *chunk, int loops, int ticks)
{
    static void *real;
    if (in_round && channel == CHANNEL_MATCH)
        frame_mode = FRAME_PAUSE;
    if (in_round && channel == CHANNEL_COMBO)
        frame_mode = FRAME_CELEBRATION;
    return ((int (*)(int, Mix_Chunk *, int, int))next_symbol(&real, "Mix_PlayChannelTimed"))(channel, chunk, loops,
                                                                                              ticks);
}

// A round keeps its music playing from its first frame; the fade at its end closes it.
extern "C" int Mix_PlayMusic(Mix_Music *music, int loops)
{
    static void *real;
    in_round = 1;
    return ((int (*)(Mix_Music *, int))next_symbol(&real, "Mix_PlayMusic"))(music, loops);
}

extern "C" int Mix_FadeOutMusic(int ms)
{
    static void *real;
    in_round = 0;
    frame_mode = FRAME_OTHER;
    return ((int (*)(int))next_symbol(&real, "Mix_FadeOutMusic"))(ms);
}
