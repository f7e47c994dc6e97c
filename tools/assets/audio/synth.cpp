// synth.cpp -- small building blocks shared by the sound effects and the module's samples
#include "audio/audio.h"

#include <math.h>

double note_hz(double midi_note)
{
    return 440.0 * pow(2.0, (midi_note - 69.0) / 12.0);
}

// A generator of our own so that every run, on every machine, makes the same noise.
uint32_t next_random(uint32_t *state)
{
    uint32_t x = *state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    *state = x;
    return x;
}

float random_bipolar(uint32_t *state)
{
    return (float)((next_random(state) >> 8) * (2.0 / 16777216.0) - 1.0);
}

double decay_env(double t, double attack, double tau)
{
    if (t < 0.0)
        return 0.0;
    if (t < attack)
        return t / attack;
    return exp(-(t - attack) / tau);
}

void lowpass(float *buf, int frames, double cutoff_hz, double rate)
{
    double a = 1.0 - exp(-2.0 * M_PI * cutoff_hz / rate);
    double y = 0.0;
    for (int i = 0; i < frames; i++) {
        y += a * (buf[i] - y);
        buf[i] = (float)y;
    }
}

void highpass(float *buf, int frames, double cutoff_hz, double rate)
{
    double a = 1.0 - exp(-2.0 * M_PI * cutoff_hz / rate);
    double low = 0.0;
    for (int i = 0; i < frames; i++) {
        low += a * (buf[i] - low);
        buf[i] = (float)(buf[i] - low);
    }
}

// Raised-cosine ramps: the first and the last sample become exactly zero, so a sound
// never starts or stops with a click.
void fade_edges(float *buf, int frames, int fade_in, int fade_out)
{
    for (int i = 0; i < fade_in && i < frames; i++)
        buf[i] *= (float)(0.5 - 0.5 * cos(M_PI * i / fade_in));
    for (int i = 0; i < fade_out && i < frames; i++)
        buf[frames - 1 - i] *= (float)(0.5 - 0.5 * cos(M_PI * i / fade_out));
}

float peak_of(const float *buf, int frames)
{
    float peak = 0.0f;
    for (int i = 0; i < frames; i++) {
        float a = fabsf(buf[i]);
        if (a > peak)
            peak = a;
    }
    return peak;
}

void scale_to_peak(float *buf, int frames, float peak)
{
    float now = peak_of(buf, frames);
    if (now <= 0.0f)
        return;
    float gain = peak / now;
    for (int i = 0; i < frames; i++)
        buf[i] *= gain;
}

void to_pcm16(const float *in, int16_t *out, int frames)
{
    for (int i = 0; i < frames; i++) {
        double v = floor(in[i] * 32767.0 + 0.5);
        if (v > 32767.0)
            v = 32767.0;
        if (v < -32767.0)
            v = -32767.0;
        out[i] = (int16_t)v;
    }
}
