// instruments.cpp -- synthesizes the module's samples: lead, pad, keys, bell, bass and drums
#include "audio/audio.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

// Pitched samples hold a whole number of samples per cycle (PERIOD) at their C-4 rate,
// so a loop of whole cycles joins without a seam and note C-4 sounds middle C. Their
// envelopes are drawn for the note they mostly play (ref_note): a sample played an octave
// higher runs twice as fast. Drums play at note C-4, DRUM_RATE samples a second.
enum {
    PERIOD = 96,          // lead, pad, keys and bell
    BASS_PERIOD = 192,    // the bass plays two octaves lower, so it gets twice the detail
    DRUM_RATE = AUDIO_RATE,
    FULL_SCALE_PEAK = 29000,
};

static int16_t sample_pool[INST_COUNT][S3M_MAX_SAMPLE_FRAMES];
static float work[S3M_MAX_SAMPLE_FRAMES];

static int c2spd_for(int period)
{
    return (int)floor(note_hz(60) * period + 0.5);
}

// Seconds at the reference note for sample index i.
static double seconds_at(int i, int period, int ref_note)
{
    return i / (c2spd_for(period) * pow(2.0, (ref_note - 60) / 12.0));
}

// Sum of harmonics 1..count with the given levels, at a phase counted in cycles.
static double harmonics(double cycles, const double *levels, int count)
{
    double v = 0.0;
    for (int n = 1; n <= count; n++)
        v += levels[n - 1] * sin(2.0 * M_PI * n * cycles);
    return v;
}

// From full level right after the attack down to sustain, arriving exactly at `hold`
// (the loop start) so that the looped part has a constant level.
static double settle_env(double t, double attack, double hold, double sustain, double tau)
{
    if (t < attack)
        return t / attack;
    if (t >= hold)
        return sustain;
    double end = exp(-(hold - attack) / tau);
    double x = (exp(-(t - attack) / tau) - end) / (1.0 - end);
    return sustain + (1.0 - sustain) * x;
}

static void store(S3mSong *song, int instrument, const char *name, int frames, int loop_start,
                  int loop_end, int volume, int c2spd)
{
    int16_t *pcm = sample_pool[instrument - 1];
    scale_to_peak(work, frames, (float)FULL_SCALE_PEAK / 32767.0f);
    to_pcm16(work, pcm, frames);
    S3mSample *s = &song->samples[instrument - 1];
    snprintf(s->name, sizeof s->name, "%s", name);
    s->data = pcm;
    s->frames = frames;
    s->loop_start = loop_start;
    s->loop_end = loop_end;
    s->volume = volume;
    s->c2spd = c2spd;
}

// A mellow, hollow lead (strong odd harmonics, soft even ones) with a quiet second voice
// one cycle in LEAD_CYCLES faster, which gives a slow shimmer; held notes loop.
static void make_lead(S3mSong *song)
{
    enum { LEAD_CYCLES = 300, REF = 77 };
    static const double LEVELS[] = {1.0, 0.28, 0.42, 0.12, 0.22, 0.06, 0.11, 0.03, 0.05, 0.02};
    int count = sizeof LEVELS / sizeof LEVELS[0];
    int loop_start = PERIOD * 180; // about 0.27 s at F5
    int loop_end = loop_start + PERIOD * LEAD_CYCLES;
    double hold = seconds_at(loop_start, PERIOD, REF);
    for (int i = 0; i < loop_end; i++) {
        double c = (double)i / PERIOD;
        double v = harmonics(c, LEVELS, count) +
                   0.3 * harmonics(c * (LEAD_CYCLES + 1) / LEAD_CYCLES, LEVELS, 4);
        work[i] = (float)(settle_env(seconds_at(i, PERIOD, REF), 0.006, hold, 0.7, 0.08) * v);
    }
    store(song, INST_LEAD, "lead", loop_end, loop_start, loop_end, 40, c2spd_for(PERIOD));
}

// A soft string pad: three saw-like voices a few cents apart that fade in slowly.
static void make_pad(S3mSong *song)
{
    enum { PAD_CYCLES = 200, REF = 69 };
    double levels[10];
    for (int n = 1; n <= 10; n++)
        levels[n - 1] = pow(n, -1.5);
    int loop_start = PERIOD * 130;
    int loop_end = loop_start + PERIOD * PAD_CYCLES;
    double hold = seconds_at(loop_start, PERIOD, REF);
    for (int i = 0; i < loop_end; i++) {
        double c = (double)i / PERIOD;
        double v = harmonics(c, levels, 10) +
                   harmonics(c * (PAD_CYCLES - 1) / PAD_CYCLES, levels, 10) +
                   harmonics(c * (PAD_CYCLES + 1) / PAD_CYCLES, levels, 10);
        double t = seconds_at(i, PERIOD, REF);
        double env = t < hold ? 0.5 - 0.5 * cos(M_PI * t / hold) : 1.0;
        work[i] = (float)(env * v);
    }
    store(song, INST_PAD, "pad", loop_end, loop_start, loop_end, 20, c2spd_for(PERIOD));
}

// An electric piano: a sine modulated by itself, bright at the strike and mellowing.
static void make_keys(S3mSong *song)
{
    enum { REF = 69 };
    int frames = PERIOD * 260;
    for (int i = 0; i < frames; i++) {
        double c = (double)i / PERIOD;
        double t = seconds_at(i, PERIOD, REF);
        double index = 0.3 + 1.4 * exp(-t / 0.08);
        double v = sin(2.0 * M_PI * c + index * sin(2.0 * M_PI * c)) +
                   0.15 * sin(2.0 * M_PI * 2 * c) * exp(-t / 0.1);
        work[i] = (float)(decay_env(t, 0.003, 0.22) * v);
    }
    fade_edges(work, frames, 0, PERIOD * 20);
    store(song, INST_KEYS, "keys", frames, 0, 0, 24, c2spd_for(PERIOD));
}

// A small glass bell for arpeggios: a clean tone with a brief, slightly off-harmonic ping.
static void make_bell(S3mSong *song)
{
    enum { REF = 81 };
    int frames = PERIOD * 420;
    for (int i = 0; i < frames; i++) {
        double c = (double)i / PERIOD;
        double t = seconds_at(i, PERIOD, REF);
        double v = decay_env(t, 0.002, 0.3) * sin(2.0 * M_PI * c) +
                   0.25 * decay_env(t, 0.002, 0.12) * sin(2.0 * M_PI * 2 * c) +
                   0.12 * decay_env(t, 0.001, 0.03) * sin(2.0 * M_PI * 4.07 * c);
        work[i] = (float)v;
    }
    fade_edges(work, frames, 0, PERIOD * 30);
    store(song, INST_BELL, "bell", frames, 0, 0, 14, c2spd_for(PERIOD));
}

// A plucked bass: sawtooth harmonics that die away faster the higher they are, as on a
// string, so each note starts with a round thump and settles into a warm tone.
static void make_bass(S3mSong *song)
{
    enum { REF = 41, HARMONICS = 16 };
    int frames = 0;
    while (seconds_at(frames, BASS_PERIOD, REF) < 1.1)
        frames += BASS_PERIOD;
    for (int i = 0; i < frames; i++) {
        double c = (double)i / BASS_PERIOD;
        double t = seconds_at(i, BASS_PERIOD, REF);
        double v = 0.0;
        for (int n = 1; n <= HARMONICS; n++)
            v += exp(-t * (1.2 + 2.5 * (n - 1))) / n * sin(2.0 * M_PI * n * c);
        work[i] = (float)(decay_env(t, 0.004, 10.0) * v);
    }
    fade_edges(work, frames, 0, BASS_PERIOD * 8);
    store(song, INST_BASS, "bass", frames, 0, 0, 46, c2spd_for(BASS_PERIOD));
}

// Kick: a sine sweeping down from 130 Hz to 48 Hz with a soft click on top.
static void make_kick(S3mSong *song)
{
    int frames = DRUM_RATE * 35 / 100;
    uint32_t seed = 0x4b1c4b1cu;
    double phase = 0.0;
    for (int i = 0; i < frames; i++) {
        double t = (double)i / DRUM_RATE;
        phase += (48.0 + 82.0 * exp(-t / 0.03)) / DRUM_RATE;
        work[i] = (float)(decay_env(t, 0.001, 0.13) * sin(2.0 * M_PI * phase) +
                          0.25 * decay_env(t, 0.0003, 0.002) * random_bipolar(&seed));
    }
    fade_edges(work, frames, 0, DRUM_RATE / 50);
    store(song, INST_KICK, "kick", frames, 0, 0, 56, DRUM_RATE);
}

// Snare: a short drum tone under a burst of brightened noise.
static void make_snare(S3mSong *song)
{
    int frames = DRUM_RATE * 24 / 100;
    uint32_t seed = 0x5a4e5a4eu;
    static float noise[S3M_MAX_SAMPLE_FRAMES];
    for (int i = 0; i < frames; i++)
        noise[i] = random_bipolar(&seed);
    highpass(noise, frames, 900.0, DRUM_RATE);
    lowpass(noise, frames, 9000.0, DRUM_RATE);
    for (int i = 0; i < frames; i++) {
        double t = (double)i / DRUM_RATE;
        work[i] = (float)(0.6 * decay_env(t, 0.001, 0.035) * sin(2.0 * M_PI * 185.0 * t) +
                          decay_env(t, 0.001, 0.06) * noise[i] * 1.6);
    }
    fade_edges(work, frames, 0, DRUM_RATE / 50);
    store(song, INST_SNARE, "snare", frames, 0, 0, 40, DRUM_RATE);
}

// Cymbals: high-passed noise; a closed hi-hat tick and a long crash.
static void make_cymbal(S3mSong *song, int instrument, const char *name, double seconds,
                        double cutoff, double tau, int volume, uint32_t seed)
{
    int frames = (int)(DRUM_RATE * seconds);
    for (int i = 0; i < frames; i++)
        work[i] = random_bipolar(&seed);
    highpass(work, frames, cutoff, DRUM_RATE);
    highpass(work, frames, cutoff, DRUM_RATE);
    for (int i = 0; i < frames; i++)
        work[i] *= (float)decay_env((double)i / DRUM_RATE, 0.0008, tau);
    fade_edges(work, frames, 0, frames / 8);
    store(song, instrument, name, frames, 0, 0, volume, DRUM_RATE);
}

void make_instruments(S3mSong *song)
{
    make_lead(song);
    make_pad(song);
    make_keys(song);
    make_bell(song);
    make_bass(song);
    make_kick(song);
    make_snare(song);
    make_cymbal(song, INST_HAT, "hi-hat", 0.07, 7000.0, 0.014, 22, 0x4a7a4a7au);
    make_cymbal(song, INST_CRASH, "crash", 1.3, 4000.0, 0.4, 30, 0xc3a5c3a5u);
    song->sample_count = INST_COUNT;
}
