// recording.cpp -- the sound the game made, as SDL's disk driver wrote it, and its WAV sounds
#include "bot.h"

#include <math.h>
#include <string.h>
#include <sys/stat.h>

// The driver writes the mixer's output as it is: signed 16-bit big-endian, left then right.
int load_recording(const std::string &path, Sound *rec)
{
    std::string bytes = file_text(path);
    const unsigned char *b = (const unsigned char *)bytes.data();
    size_t frames = bytes.size() / 4;
    rec->s.resize(frames);
    for (size_t i = 0; i < frames; i++) {
        int left = (int16_t)(b[4 * i] << 8 | b[4 * i + 1]);
        int right = (int16_t)(b[4 * i + 2] << 8 | b[4 * i + 3]);
        rec->s[i] = (float)(left + right) / 2.0f;
    }
    return frames > 0;
}

// The driver writes each buffer to the file as soon as it has mixed it, so the file's length is
// the game's own sound clock: a sound started now begins at or after it.
double recorded_seconds(const std::string &path)
{
    struct stat st;
    if (path.empty() || stat(path.c_str(), &st) != 0)
        return 0.0;
    return (double)(st.st_size / 4) / RATE;
}

static unsigned little16(const unsigned char *p) { return p[0] | p[1] << 8; }
static unsigned little32(const unsigned char *p) { return little16(p) | little16(p + 2) << 16; }

// A 16-bit PCM WAV file at 44100 Hz, mono or stereo, as one channel scaled by gain.
int load_wav(const std::string &path, double gain, Sound *wav)
{
    std::string bytes = file_text(path);
    const unsigned char *b = (const unsigned char *)bytes.data();
    size_t size = bytes.size(), at = 12;
    unsigned channels = 0, bits = 0, rate = 0;
    if (size < 12 || memcmp(b, "RIFF", 4) != 0 || memcmp(b + 8, "WAVE", 4) != 0)
        return 0;
    while (at + 8 <= size) {
        size_t length = little32(b + at + 4), body = at + 8;
        if (body + length > size)
            length = size - body;
        if (memcmp(b + at, "fmt ", 4) == 0 && length >= 16) {
            channels = little16(b + body + 2);
            rate = little32(b + body + 4);
            bits = little16(b + body + 14);
        } else if (memcmp(b + at, "data", 4) == 0) {
            if (bits != 16 || rate != RATE || channels < 1 || channels > 2)
                return 0;
            size_t frames = length / (2 * channels);
            wav->s.resize(frames);
            for (size_t i = 0; i < frames; i++) {
                double sum = 0;
                for (unsigned c = 0; c < channels; c++)
                    sum += (int16_t)little16(b + body + 2 * (channels * i + c));
                wav->s[i] = (float)(gain * sum / channels);
            }
            return frames > 0;
        }
        at = body + length + (length & 1);
    }
    return 0;
}

// How much the recording at offset looks like the start of the sound (1 when it is the sound
// alone, near 0 when it has nothing of it), and the volume that fits it best (1 for the sound
// as its file holds it).
int compare_at(const Sound &rec, const Sound &tmpl, long offset, double *match, double *gain)
{
    long n = (long)tmpl.s.size();
    if (n > TEMPLATE_LENGTH)
        n = TEMPLATE_LENGTH;
    if (offset < 0 || offset + n > (long)rec.s.size())
        return 0;
    double cross = 0, energy_rec = 0, energy_tmpl = 0;
    const float *r = rec.s.data() + offset, *t = tmpl.s.data();
    for (long i = 0; i < n; i++) {
        cross += (double)r[i] * t[i];
        energy_rec += (double)r[i] * r[i];
        energy_tmpl += (double)t[i] * t[i];
    }
    if (energy_rec <= 0 || energy_tmpl <= 0)
        return 0;
    *match = cross / sqrt(energy_rec * energy_tmpl);
    *gain = cross / energy_tmpl;
    return 1;
}

static void span(const Sound &rec, double from, double to, long *first, long *last)
{
    *first = from < 0 ? 0 : (long)(from * RATE);
    *last = (long)(to * RATE);
    if (*last > (long)rec.s.size())
        *last = (long)rec.s.size();
}

double level(const Sound &rec, double from, double to)
{
    long first, last;
    span(rec, from, to, &first, &last);
    if (last <= first)
        return 0.0;
    double sum = 0;
    for (long i = first; i < last; i++)
        sum += (double)rec.s[i] * rec.s[i];
    return sqrt(sum / (double)(last - first));
}

double loudest(const Sound &rec, double from, double to)
{
    long first, last;
    span(rec, from, to, &first, &last);
    double peak = 0;
    for (long i = first; i < last; i++)
        peak = fabs(rec.s[i]) > peak ? fabs(rec.s[i]) : peak;
    return peak;
}
