// mixer_log.h -- a record of the sounds and music the game started
// The test binaries define SDL_mixer's play calls themselves, so every call the game makes is
// recorded here first and then handed on to the real library.
#pragma once

#include <SDL_mixer.h>

#define MAX_MIXER_LOG 1024

struct MixerCall {
    int channel;      // -1 for music
    const void *what; // the chunk or the music
    Uint32 at_ms;     // game_ticks() when it was started
};

void mixer_log_clear(void);
int mixer_log_count(void);
const MixerCall *mixer_log_entry(int i);
int mixer_plays_on(int channel, const void *what); // how many times that sound was started there
int music_plays(void);                             // Mix_PlayMusic calls
