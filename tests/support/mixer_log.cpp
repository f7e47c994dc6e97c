// mixer_log.cpp -- records SDL_mixer's play, fade and halt calls, then calls the real ones
#include "mixer_log.h"
#include "app/app.h"

#include <dlfcn.h>
#include <stdio.h>

// Because the test binary defines functions under SDL_mixer's own C names, the game's calls bind
// to these and not to the library's. Each one stores its arguments through record() in one fixed
// array, then forwards them unchanged through a pointer found with dlsym and hands back the
// library's result. A test clears the log, runs game code, then counts the plays or asks
// mixer_log_oddities() for a text of the calls that break the plain-playback rules.
static MixerCall calls[MAX_MIXER_LOG];
static int num_calls;

static void record(MixerCallKind kind, int channel, const void *what, int loops, int limit_ms, int fade_ms)
{
    // Once the array is full, further calls still reach the library but leave no entry, so counts
    // stop at MAX_MIXER_LOG.
    if (num_calls < MAX_MIXER_LOG) {
        MixerCall *c = &calls[num_calls++];
        c->kind = kind;
        c->channel = channel;
        c->what = what;
        c->loops = loops;
        c->limit_ms = limit_ms;
        c->fade_ms = fade_ms;
        c->at_ms = game_ticks();
    }
}

void mixer_log_clear(void) { num_calls = 0; }
int mixer_log_count(void) { return num_calls; }
// There is no range check: i must lie from 0 to mixer_log_count() - 1. The pointer leads into the
// log itself, so entries recorded after a clear overwrite what it shows.
const MixerCall *mixer_log_entry(int i) { return &calls[i]; }

// Matches the channel as requested: a play on -1, SDL_mixer's first free channel, is logged as -1
// and not as the channel it got.
int mixer_plays_on(int channel, const void *what)
{
    int n = 0;
    for (int i = 0; i < num_calls; i++)
        if (calls[i].kind == MIXER_PLAY_CHUNK && calls[i].channel == channel && calls[i].what == what)
            n++;
    return n;
}

int music_plays(void)
{
    int n = 0;
    for (int i = 0; i < num_calls; i++)
        if (calls[i].kind == MIXER_PLAY_MUSIC)
            n++;
    return n;
}

std::string mixer_log_oddities(int music_fade_ms)
{
    // Indexed by MixerCallKind, so the order must follow the enum.
    static const char *const kinds[] = {"chunk play", "music play", "music fade-out", "channel cut"};
    std::string text;
    for (int i = 0; i < num_calls; i++) {
        const MixerCall &c = calls[i];
        int plain;
        switch (c.kind) {
        case MIXER_PLAY_CHUNK: plain = c.loops == 0 && c.limit_ms == -1 && c.fade_ms == 0; break;
        case MIXER_PLAY_MUSIC: plain = c.loops == 0 && c.fade_ms == 0; break;
        // With music_fade_ms 1500, a 1500 ms fade-out adds nothing and a 1000 ms one adds a line.
        case MIXER_FADE_OUT_MUSIC: plain = c.fade_ms == music_fade_ms; break;
        default: plain = 0; break;
        }
        if (!plain) {
            char line[160];
            snprintf(line, sizeof line, "%s at %u ms on channel %d: loops %d, limit %d ms, fade %d ms\n",
                     kinds[c.kind], c.at_ms, c.channel, c.loops, c.limit_ms, c.fade_ms);
            text += line;
        }
    }
    return text;
}

// The library's own function of that name, looked up once by the one that stands in for it.
#define REAL(name) static auto real = (decltype(&name))dlsym(RTLD_NEXT, #name)

extern "C" int Mix_PlayChannelTimed(int channel, Mix_Chunk *chunk, int loops, int ticks)
{
    // RTLD_NEXT starts the search after this binary; calling the function by name here would only
    // recurse.
    REAL(Mix_PlayChannelTimed);
    record(MIXER_PLAY_CHUNK, channel, chunk, loops, ticks, 0);
    // If the lookup finds nothing, the caller gets -1, SDL_mixer's own failure value for a play.
    return real ? real(channel, chunk, loops, ticks) : -1;
}

extern "C" int Mix_FadeInChannelTimed(int channel, Mix_Chunk *chunk, int loops, int ms, int ticks)
{
    REAL(Mix_FadeInChannelTimed);
    record(MIXER_PLAY_CHUNK, channel, chunk, loops, ticks, ms);
    return real ? real(channel, chunk, loops, ms, ticks) : -1;
}

extern "C" int Mix_PlayMusic(Mix_Music *music, int loops)
{
    REAL(Mix_PlayMusic);
    record(MIXER_PLAY_MUSIC, -1, music, loops, -1, 0);
    return real ? real(music, loops) : -1;
}

extern "C" int Mix_FadeInMusic(Mix_Music *music, int loops, int ms)
{
    REAL(Mix_FadeInMusic);
    record(MIXER_PLAY_MUSIC, -1, music, loops, -1, ms);
    return real ? real(music, loops, ms) : -1;
}

extern "C" int Mix_FadeInMusicPos(Mix_Music *music, int loops, int ms, double position)
{
    REAL(Mix_FadeInMusicPos);
    record(MIXER_PLAY_MUSIC, -1, music, loops, -1, ms);
    return real ? real(music, loops, ms, position) : -1;
}

extern "C" int Mix_FadeOutMusic(int ms)
{
    REAL(Mix_FadeOutMusic);
    record(MIXER_FADE_OUT_MUSIC, -1, NULL, 0, -1, ms);
    return real ? real(ms) : 0;
}

// Whatever would cut a sound short. The tests' own Mix_HaltMusic, which spares them a real
// fade, is left alone; the music tests see a halted module restart in their own way.
extern "C" int Mix_HaltChannel(int channel)
{
    REAL(Mix_HaltChannel);
    record(MIXER_CUT_CHANNEL, channel, NULL, 0, -1, 0);
    return real ? real(channel) : 0;
}

extern "C" int Mix_ExpireChannel(int channel, int ticks)
{
    REAL(Mix_ExpireChannel);
    // The expiry time goes into limit_ms, so the oddities line shows it as the limit.
    record(MIXER_CUT_CHANNEL, channel, NULL, 0, ticks, 0);
    return real ? real(channel, ticks) : 0;
}

extern "C" int Mix_FadeOutChannel(int channel, int ms)
{
    REAL(Mix_FadeOutChannel);
    record(MIXER_CUT_CHANNEL, channel, NULL, 0, -1, ms);
    return real ? real(channel, ms) : 0;
}

extern "C" int Mix_HaltGroup(int tag)
{
    REAL(Mix_HaltGroup);
    // A group tag is not a channel number, so -1 is logged and the tag is passed on only.
    record(MIXER_CUT_CHANNEL, -1, NULL, 0, -1, 0);
    return real ? real(tag) : 0;
}

extern "C" int Mix_FadeOutGroup(int tag, int ms)
{
    REAL(Mix_FadeOutGroup);
    record(MIXER_CUT_CHANNEL, -1, NULL, 0, -1, ms);
    return real ? real(tag, ms) : 0;
}
