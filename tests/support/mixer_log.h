// mixer_log.h -- a record of the sounds and music the game started, faded or cut
// The test binaries define SDL_mixer's play, fade and halt calls themselves, so every call the
// game makes is recorded here first and then handed on to the real library.
#pragma once

#include <SDL_mixer.h>

#include <string>

#define MAX_MIXER_LOG 1024

// What a recorded call did.
enum MixerCallKind {
    MIXER_PLAY_CHUNK,     // Mix_PlayChannel(Timed) or Mix_FadeInChannel(Timed)
    MIXER_PLAY_MUSIC,     // Mix_PlayMusic or Mix_FadeInMusic(Pos)
    MIXER_FADE_OUT_MUSIC, // Mix_FadeOutMusic
    MIXER_CUT_CHANNEL,    // a halt, expiry or fade-out of a channel or a group
};

struct MixerCall {
    MixerCallKind kind;
    int channel;      // -1 for music
    const void *what; // the chunk or the music; null for a cut
    int loops;        // plays: repeats after the first (0 plays it once, -1 for ever)
    int limit_ms;     // chunk plays: Mix_PlayChannelTimed's limit, -1 for none
    int fade_ms;      // fade-ins and fade-outs: their length; 0 for a plain play
    Uint32 at_ms;     // game_ticks() when it was made
};

void mixer_log_clear(void);
int mixer_log_count(void);
const MixerCall *mixer_log_entry(int i);
int mixer_plays_on(int channel, const void *what); // how many times that sound was started there
int music_plays(void);                             // music starts

// One line for each recorded call that would not play a sound once and in full: a chunk or
// the music repeated or faded in, a chunk with a time limit, a channel cut, or a music fade-out
// that does not last music_fade_ms. "" when there is none.
std::string mixer_log_oddities(int music_fade_ms);
