// wav_writer.cpp -- RIFF/WAVE files of mono 16-bit PCM for the game's sound effects
#include "audio/audio.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

// Turns mono 16-bit samples into a WAV file: a 44-byte header is built in memory and written
// first, then the samples follow one at a time. Header numbers and samples share the same byte
// helpers. A failed open, write or close prints a message and returns -1.
static void put_u16(unsigned char *p, unsigned v)
{
    p[0] = v & 0xff;
    p[1] = (v >> 8) & 0xff;
}

static void put_u32(unsigned char *p, uint32_t v)
{
    put_u16(p, v & 0xffff);
    put_u16(p + 2, v >> 16);
}

int write_wav(const char *path, const int16_t *samples, int frames)
{
    enum { HEADER_BYTES = 44, CHANNELS = 1, BYTES_PER_FRAME = 2 * CHANNELS };
    uint32_t data_bytes = (uint32_t)frames * BYTES_PER_FRAME;
    unsigned char header[HEADER_BYTES];

    memcpy(header, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes, hence 44 - 8 = 36: 1000 frames give 2000
    // data bytes and 2036 here.
    put_u32(header + 4, 36 + data_bytes);
    memcpy(header + 8, "WAVEfmt ", 8);
    put_u32(header + 16, 16);          // size of the fmt chunk
    put_u16(header + 20, 1);           // PCM
    put_u16(header + 22, CHANNELS);
    put_u32(header + 24, AUDIO_RATE);
    put_u32(header + 28, AUDIO_RATE * BYTES_PER_FRAME);
    put_u16(header + 32, BYTES_PER_FRAME);
    put_u16(header + 34, 16);          // bits per sample
    memcpy(header + 36, "data", 4);
    put_u32(header + 40, data_bytes);

    FILE *f = fopen(path, "wb");
    if (!f) {
        fprintf(stderr, "make_assets: cannot write %s: %s\n", path, strerror(errno));
        return -1;
    }
    int ok = fwrite(header, 1, HEADER_BYTES, f) == HEADER_BYTES;
    // Samples are stored little-endian whatever the machine's own order.
    for (int i = 0; ok && i < frames; i++) {
        unsigned char b[2];
        // The cast keeps the two's complement bits, so -2 becomes 0xFFFE and is stored as FE FF.
        put_u16(b, (uint16_t)samples[i]);
        ok = fwrite(b, 1, 2, f) == 2;
    }
    // Closing flushes buffered output, so a write error may first show here; it also runs after a
    // failed write, to release the file.
    if (fclose(f) != 0)
        ok = 0;
    if (!ok) {
        fprintf(stderr, "make_assets: error writing %s\n", path);
        return -1;
    }
    return 0;
}
