// mixer_log.cpp -- records Mix_PlayChannelTimed and Mix_PlayMusic, then calls the real ones
#include "mixer_log.h"
#include "app/app.h"

#include <dlfcn.h>

static MixerCall calls[MAX_MIXER_LOG];
static int num_calls;

static void record(int channel, const void *what)
{
    if (num_calls < MAX_MIXER_LOG) {
        calls[num_calls].channel = channel;
        calls[num_calls].what = what;
        calls[num_calls].at_ms = game_ticks();
        num_calls++;
    }
}

void mixer_log_clear(void) { num_calls = 0; }
int mixer_log_count(void) { return num_calls; }
const MixerCall *mixer_log_entry(int i) { return &calls[i]; }

int mixer_plays_on(int channel, const void *what)
{
    int n = 0;
    for (int i = 0; i < num_calls; i++)
        if (calls[i].channel == channel && calls[i].what == what)
            n++;
    return n;
}

int music_plays(void)
{
    int n = 0;
    for (int i = 0; i < num_calls; i++)
        if (calls[i].channel == -1)
            n++;
    return n;
}

extern "C" int Mix_PlayChannelTimed(int channel, Mix_Chunk *chunk, int loops, int ticks)
{
    typedef int (*Real)(int, Mix_Chunk *, int, int);
    static Real real = (Real)dlsym(RTLD_NEXT, "Mix_PlayChannelTimed");
    record(channel, chunk);
    return real ? real(channel, chunk, loops, ticks) : -1;
}

extern "C" int Mix_PlayMusic(Mix_Music *music, int loops)
{
    typedef int (*Real)(Mix_Music *, int);
    static Real real = (Real)dlsym(RTLD_NEXT, "Mix_PlayMusic");
    record(-1, music);
    return real ? real(music, loops) : -1;
}
