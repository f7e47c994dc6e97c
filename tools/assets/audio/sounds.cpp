// sounds.cpp -- the five sound effects: menu tick, chip click, match chime, miss, combo fanfare
#include "audio/audio.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

// All five are in F major, the key of the in-game tune, so they sit well over the music.
enum { FADE_SHORT = AUDIO_RATE / 500, FADE_LONG = AUDIO_RATE / 25 }; // 2 ms and 40 ms

// One partial of a struck tone: frequency ratio to the fundamental, level, decay time.
struct Partial {
    double ratio, gain, tau;
};

static const Partial CHIME[] = {
    {1.0, 1.00, 0.30}, {2.0, 0.30, 0.16}, {3.0, 0.10, 0.08}, {4.2, 0.06, 0.03},
};
enum { CHIME_PARTIALS = sizeof CHIME / sizeof CHIME[0] };

static void add_struck(float *buf, int frames, double start, double hz, double gain,
                       const Partial *partials, int count, double time_scale)
{
    int first = (int)(start * AUDIO_RATE);
    for (int i = first; i < frames; i++) {
        double t = (double)(i - first) / AUDIO_RATE;
        double v = 0.0;
        for (int p = 0; p < count; p++) {
            double f = hz * partials[p].ratio;
            if (f >= AUDIO_RATE / 2 - 1000)
                continue;
            v += partials[p].gain * decay_env(t, 0.002, partials[p].tau * time_scale) *
                 sin(2.0 * M_PI * f * t);
        }
        buf[i] += (float)(gain * v);
    }
}

// A brassy voice: a sawtooth's harmonics, the upper ones opening a little later, as when
// a horn speaks; level follows attack, then decay with time constant tau.
static void add_brass(float *buf, int frames, double start, double length, double hz,
                      double gain, double tau)
{
    enum { HARMONICS = 10 };
    int first = (int)(start * AUDIO_RATE);
    int last = (int)((start + length) * AUDIO_RATE);
    int release = AUDIO_RATE / 30;
    if (last > frames)
        last = frames;
    double phase = 0.0;
    for (int i = first; i < last; i++) {
        double t = (double)(i - first) / AUDIO_RATE;
        // a slight vibrato that sets in after a quarter of a second
        double depth = t > 0.25 ? 0.004 * fmin(1.0, (t - 0.25) * 4) : 0.0;
        double vibrato = depth * sin(2.0 * M_PI * 5.5 * t);
        phase += hz * (1.0 + vibrato) / AUDIO_RATE;
        double v = 0.0;
        for (int n = 1; n <= HARMONICS; n++) {
            double open = fmin(1.0, t / (0.006 + 0.004 * n));
            v += open / n * sin(2.0 * M_PI * n * phase);
        }
        double env = decay_env(t, 0.008, tau);
        int left = last - i;
        if (left < release)
            env *= (double)left / release;
        buf[i] += (float)(gain * env * v);
    }
}

// Menu highlight: a short, bright tick around E6.
int make_option_sound(float *buf)
{
    int frames = AUDIO_RATE * 8 / 100;
    static const Partial TICK[] = {{1.0, 1.0, 0.018}, {2.0, 0.35, 0.008}, {3.0, 0.12, 0.004}};
    memset(buf, 0, sizeof(float) * frames);
    add_struck(buf, frames, 0.0, note_hz(88), 1.0, TICK, 3, 1.0);
    fade_edges(buf, frames, FADE_SHORT, FADE_LONG);
    scale_to_peak(buf, frames, 0.45f);
    return frames;
}

// A chip turns: a soft wooden knock, a falling low tone under a puff of dull noise.
int make_touch_sound(float *buf)
{
    int frames = AUDIO_RATE * 9 / 100;
    uint32_t seed = 0x7a11c0deu;
    double phase = 0.0;
    for (int i = 0; i < frames; i++) {
        double t = (double)i / AUDIO_RATE;
        phase += (380.0 + 220.0 * exp(-t / 0.012)) / AUDIO_RATE;
        buf[i] = (float)(decay_env(t, 0.001, 0.016) * sin(2.0 * M_PI * phase));
    }
    static float noise[EFFECT_MAX_FRAMES];
    for (int i = 0; i < frames; i++)
        noise[i] = random_bipolar(&seed) * (float)decay_env((double)i / AUDIO_RATE, 0.0005, 0.005);
    lowpass(noise, frames, 2000.0, AUDIO_RATE); // twice: a dull puff, no hiss
    lowpass(noise, frames, 2000.0, AUDIO_RATE);
    for (int i = 0; i < frames; i++)
        buf[i] += 0.9f * noise[i];
    fade_edges(buf, frames, FADE_SHORT, FADE_LONG);
    scale_to_peak(buf, frames, 0.7f);
    return frames;
}

// A pair found: two chime strokes rising a fourth, C6 to F6 (dominant to tonic).
int make_match_sound(float *buf)
{
    int frames = AUDIO_RATE * 75 / 100;
    memset(buf, 0, sizeof(float) * frames);
    add_struck(buf, frames, 0.0, note_hz(84), 0.8, CHIME, CHIME_PARTIALS, 1.0);
    add_struck(buf, frames, 0.075, note_hz(89), 1.0, CHIME, CHIME_PARTIALS, 1.2);
    fade_edges(buf, frames, FADE_SHORT, FADE_LONG * 2);
    scale_to_peak(buf, frames, 0.8f);
    return frames;
}

// A miss: two soft, hollow tones falling a minor third, G3 then E3, each sagging in pitch.
int make_nomatch_sound(float *buf)
{
    int frames = AUDIO_RATE * 42 / 100;
    memset(buf, 0, sizeof(float) * frames);
    static const double START[2] = {0.0, 0.17};
    static const double NOTE[2] = {55, 52};
    for (int k = 0; k < 2; k++) {
        int first = (int)(START[k] * AUDIO_RATE);
        double phase = 0.0;
        for (int i = first; i < frames; i++) {
            double t = (double)(i - first) / AUDIO_RATE;
            phase += note_hz(NOTE[k]) * (1.0 - 0.03 * t / 0.25) / AUDIO_RATE;
            double p = 2.0 * M_PI * phase;
            // triangle-like: odd harmonics falling off fast, nothing sharp
            double v = sin(p) + sin(3 * p) / 9.0 + sin(5 * p) / 25.0 + 0.25 * sin(2 * p);
            buf[i] += (float)(decay_env(t, 0.012, 0.09 + 0.05 * k) * v);
        }
    }
    lowpass(buf, frames, 1800.0, AUDIO_RATE);
    fade_edges(buf, frames, FADE_SHORT, FADE_LONG * 2);
    scale_to_peak(buf, frames, 0.8f);
    return frames;
}

// A combo: a quick brass call up the F major chord, a held F major chord and sparkles.
int make_combo_sound(float *buf)
{
    int frames = AUDIO_RATE * 16 / 10;
    memset(buf, 0, sizeof(float) * frames);
    static const int CALL[3] = {72, 77, 81}; // C5 F5 A5
    for (int k = 0; k < 3; k++)
        add_brass(buf, frames, 0.1 * k, 0.11, note_hz(CALL[k]), 0.5, 0.5);
    static const int CHORD[4] = {65, 72, 77, 81}; // F4 C5 F5 A5, then C6 on top
    for (int k = 0; k < 4; k++)
        add_brass(buf, frames, 0.3, 1.25, note_hz(CHORD[k]), 0.32, 0.55);
    add_brass(buf, frames, 0.3, 1.25, note_hz(84), 0.4, 0.5);
    static const int SPARKLE[4] = {96, 101, 105, 108}; // C7 F7 A7 C8, falling in one by one
    for (int k = 0; k < 4; k++)
        add_struck(buf, frames, 0.32 + 0.08 * k, note_hz(SPARKLE[k]), 0.18, CHIME, 2, 0.8);
    fade_edges(buf, frames, FADE_SHORT, FADE_LONG * 4);
    scale_to_peak(buf, frames, 0.55f); // it plays at full volume, over the music and the chime
    return frames;
}

typedef int (*EffectMaker)(float *buf);

struct Effect {
    const char *name;
    EffectMaker make;
};

static const Effect EFFECTS[] = {
    {"option.wav", make_option_sound},   {"touch.wav", make_touch_sound},
    {"match.wav", make_match_sound},     {"nomatch.wav", make_nomatch_sound},
    {"combo.wav", make_combo_sound},
};
enum { EFFECT_COUNT = sizeof EFFECTS / sizeof EFFECTS[0] };

int write_sounds(const char *dir)
{
    static float mix[EFFECT_MAX_FRAMES];
    static int16_t pcm[EFFECT_MAX_FRAMES];
    char path[1024];
    for (int e = 0; e < EFFECT_COUNT; e++) {
        if (make_output_path(path, sizeof path, dir, "sounds", EFFECTS[e].name) != 0)
            return -1;
        int frames = EFFECTS[e].make(mix);
        to_pcm16(mix, pcm, frames);
        if (write_wav(path, pcm, frames) != 0)
            return -1;
    }
    return 0;
}
