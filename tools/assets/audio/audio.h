// audio.h -- the asset tool's sound effects and music
#pragma once

#include <stdint.h>

// Each writes its files under dir (which ends in '/'), creating "sounds/" or "music/" as
// needed. They return 0 on success and print a message and return -1 on failure.
int write_sounds(const char *dir); // sounds/option, touch, match, nomatch and combo.wav
int write_music(const char *dir);  // music/ingame.s3m

// The game opens its audio device at this rate; the effects are written at it too.
enum { AUDIO_RATE = 44100 };

// folders.cpp
// Joins dir, folder and name into path and creates dir/folder when it is missing;
// returns 0, or prints why and returns -1.
int make_output_path(char *path, int size, const char *dir, const char *folder, const char *name);

// wav_writer.cpp
// Writes mono 16-bit PCM at AUDIO_RATE; returns 0, or prints why and returns -1.
int write_wav(const char *path, const int16_t *samples, int frames);

// synth.cpp -- building blocks of every synthesized sound, all in floats of about -1..1
double note_hz(double midi_note);                      // 69 is A4 at 440 Hz, 60 middle C
uint32_t next_random(uint32_t *state);                 // xorshift32, never seeded from outside
float random_bipolar(uint32_t *state);                 // -1..1
double decay_env(double t, double attack, double tau); // linear rise, then exp(-t/tau)
void lowpass(float *buf, int frames, double cutoff_hz, double rate);  // one pole
void highpass(float *buf, int frames, double cutoff_hz, double rate); // one pole
void fade_edges(float *buf, int frames, int fade_in, int fade_out);   // raised cosine
float peak_of(const float *buf, int frames);
void scale_to_peak(float *buf, int frames, float peak); // peak as a fraction of full scale
void to_pcm16(const float *in, int16_t *out, int frames); // rounds; input must be within -1..1

// sounds.cpp -- the five effects; each fills buf (AUDIO_RATE, mono) and returns its frames
enum { EFFECT_MAX_FRAMES = AUDIO_RATE * 2 };
int make_option_sound(float *buf);
int make_touch_sound(float *buf);
int make_match_sound(float *buf);
int make_nomatch_sound(float *buf);
int make_combo_sound(float *buf);

// s3m_writer.cpp -- a Scream Tracker 3 module from cells, samples and an order list
enum {
    S3M_ROWS = 64,         // rows of every pattern
    S3M_MAX_CHANNELS = 16, // eight left and eight right
    S3M_MAX_PATTERNS = 32,
    S3M_MAX_ORDERS = 64,
    S3M_MAX_SAMPLES = 16,
    S3M_MAX_SAMPLE_FRAMES = 64000, // the most Scream Tracker itself (and so every player) takes
    S3M_NO_NOTE = 255,
    S3M_NOTE_CUT = 254,
    S3M_NO_VOLUME = 255,
};

struct S3mCell {
    uint8_t note;       // (octave << 4) | semitone, S3M_NO_NOTE or S3M_NOTE_CUT
    uint8_t instrument; // 1-based, 0 = none
    uint8_t volume;     // 0..64 or S3M_NO_VOLUME
    uint8_t command;    // effect letter: 1 = A ... 26 = Z, 0 = none
    uint8_t info;
};

struct S3mSample {
    char name[28];
    const int16_t *data;
    int frames;
    int loop_start, loop_end; // loop_end > loop_start makes it loop
    int volume;               // default volume 0..64
    int c2spd;                // playback rate of note C-4
};

struct S3mSong {
    char title[28];
    int channels;                         // used channels, from 0
    int pan[S3M_MAX_CHANNELS];            // 0 (left) .. 15 (right)
    int speed, tempo;                     // ticks per row, and the tick rate (tempo * 2 / 5 Hz)
    int global_volume;                    // 0..64
    int master_volume;                    // 16..127, the mixing level
    S3mSample samples[S3M_MAX_SAMPLES];
    int sample_count;
    S3mCell patterns[S3M_MAX_PATTERNS][S3M_ROWS][S3M_MAX_CHANNELS];
    int pattern_count;
    uint8_t orders[S3M_MAX_ORDERS];
    int order_count;
};

uint8_t s3m_note(int midi_note); // 60 (middle C) is C-4
void clear_song(S3mSong *song);  // no title, no samples, every cell empty
int write_s3m(const char *path, const S3mSong *song);

// instruments.cpp -- the module's samples, filling song->samples (1-based instrument numbers)
enum {
    INST_LEAD = 1,
    INST_PAD,
    INST_KEYS,
    INST_BELL,
    INST_BASS,
    INST_KICK,
    INST_SNARE,
    INST_HAT,
    INST_CRASH,
    INST_COUNT = INST_CRASH
};
void make_instruments(S3mSong *song);

// tune.cpp -- the score of the in-game tune
enum { TUNE_SPEED = 6, TUNE_TEMPO = 135 }; // a row is 6 * 2.5 / 135 s = 1/9 s, a sixteenth
int compose_tune(S3mSong *song); // channels, pans, patterns and orders; 0, or -1 on a bad score
