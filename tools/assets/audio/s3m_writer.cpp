// s3m_writer.cpp -- writes a Scream Tracker 3 module: header, instruments, packed patterns, samples
#include "audio/audio.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

// File layout, the order Scream Tracker itself saves in: the 96-byte header, the order
// list, the parapointers and the panning table; then the instruments, the patterns and
// the sample data, each block starting on a 16-byte paragraph so a parapointer (offset / 16)
// can name it.
enum {
    HEADER_BYTES = 0x60,
    INSTRUMENT_BYTES = 0x50,
    PARAGRAPH = 16,
    TRACKER_VERSION = 0x1320, // Scream Tracker 3.20
    SAMPLES_UNSIGNED = 2,
    DEFAULT_PAN_FROM_TABLE = 252,
    ORDER_END = 255,
    PAN_SET = 0x20,
    CHANNEL_UNUSED = 255,
    FLAG_LOOP = 1,
    FLAG_16BIT = 4,
    MAX_FILE_BYTES = 4 << 20,
};

static uint8_t file_bytes[MAX_FILE_BYTES];
static int overflow; // set when a write fell outside file_bytes

static void put8(int at, int v)
{
    if (at < 0 || at >= MAX_FILE_BYTES) {
        overflow = 1;
        return;
    }
    file_bytes[at] = (uint8_t)v;
}

static void put16(int at, int v)
{
    put8(at, v & 0xff);
    put8(at + 1, (v >> 8) & 0xff);
}

static void put32(int at, uint32_t v)
{
    put16(at, v & 0xffff);
    put16(at + 2, v >> 16);
}

// A zero-padded name field that always keeps its closing zero.
static void put_text(int at, const char *text, int size)
{
    int length = (int)strnlen(text, size - 1);
    for (int i = 0; i < size; i++)
        put8(at + i, i < length ? text[i] : 0);
}

// A four-letter signature, without a closing zero.
static void put_tag(int at, const char *tag)
{
    for (int i = 0; i < 4; i++)
        put8(at + i, tag[i]);
}

static int align_up(int at)
{
    return (at + PARAGRAPH - 1) / PARAGRAPH * PARAGRAPH;
}

uint8_t s3m_note(int midi_note)
{
    return (uint8_t)(((midi_note / 12 - 1) << 4) | (midi_note % 12));
}

void clear_song(S3mSong *song)
{
    memset(song, 0, sizeof *song);
    for (int p = 0; p < S3M_MAX_PATTERNS; p++)
        for (int r = 0; r < S3M_ROWS; r++)
            for (int c = 0; c < S3M_MAX_CHANNELS; c++) {
                S3mCell *cell = &song->patterns[p][r][c];
                cell->note = S3M_NO_NOTE;
                cell->volume = S3M_NO_VOLUME;
            }
}

static int cell_is_empty(const S3mCell *cell)
{
    return cell->note == S3M_NO_NOTE && cell->instrument == 0 && cell->volume == S3M_NO_VOLUME &&
           cell->command == 0;
}

// Packed rows: per used cell a byte "what" (channel in bits 0-4; 32: note and instrument
// follow, 64: volume follows, 128: command and info follow), and a 0 byte closing each
// row. The block opens with its own length in bytes, those two included.
static int put_pattern(int at, const S3mSong *song, int pattern)
{
    int start = at;
    at += 2;
    for (int r = 0; r < S3M_ROWS; r++) {
        for (int c = 0; c < song->channels; c++) {
            const S3mCell *cell = &song->patterns[pattern][r][c];
            if (cell_is_empty(cell))
                continue;
            int what = c;
            if (cell->note != S3M_NO_NOTE || cell->instrument != 0)
                what |= 32;
            if (cell->volume != S3M_NO_VOLUME)
                what |= 64;
            if (cell->command != 0)
                what |= 128;
            put8(at++, what);
            if (what & 32) {
                put8(at++, cell->note);
                put8(at++, cell->instrument);
            }
            if (what & 64)
                put8(at++, cell->volume);
            if (what & 128) {
                put8(at++, cell->command);
                put8(at++, cell->info);
            }
        }
        put8(at++, 0);
    }
    put16(start, at - start);
    return at;
}

static int check_song(const S3mSong *song)
{
    if (song->channels < 1 || song->channels > S3M_MAX_CHANNELS || song->sample_count < 1 ||
        song->sample_count > S3M_MAX_SAMPLES || song->pattern_count < 1 ||
        song->pattern_count > S3M_MAX_PATTERNS || song->order_count < 1 ||
        song->order_count >= S3M_MAX_ORDERS)
        return -1;
    for (int i = 0; i < song->order_count; i++)
        if (song->orders[i] >= song->pattern_count)
            return -1;
    for (int s = 0; s < song->sample_count; s++) {
        const S3mSample *smp = &song->samples[s];
        if (!smp->data || smp->frames < 1 || smp->frames > S3M_MAX_SAMPLE_FRAMES ||
            smp->c2spd < 1 || smp->c2spd > 65535 || smp->loop_end > smp->frames ||
            smp->loop_start < 0 || smp->volume < 0 || smp->volume > 64)
            return -1;
    }
    return 0;
}

int write_s3m(const char *path, const S3mSong *song)
{
    if (check_song(song) != 0) {
        fprintf(stderr, "make_assets: %s: the song does not fit the S3M format\n", path);
        return -1;
    }
    memset(file_bytes, 0, sizeof file_bytes);
    overflow = 0;

    // The order list ends with an end marker and is padded to an even length with more.
    int orders = song->order_count + 1;
    if (orders & 1)
        orders++;
    int samples = song->sample_count;
    int patterns = song->pattern_count;

    put_text(0x00, song->title, 28);
    put8(0x1c, 0x1a);
    put8(0x1d, 16); // module type: S3M
    put16(0x20, orders);
    put16(0x22, samples);
    put16(0x24, patterns);
    put16(0x26, 0); // no compatibility flags
    put16(0x28, TRACKER_VERSION);
    put16(0x2a, SAMPLES_UNSIGNED);
    put_tag(0x2c, "SCRM");
    put8(0x30, song->global_volume);
    put8(0x31, song->speed);
    put8(0x32, song->tempo);
    put8(0x33, 0x80 | song->master_volume); // bit 7: stereo
    put8(0x34, 16);                         // click removal channels (a GUS matter), as ST3 saves
    put8(0x35, DEFAULT_PAN_FROM_TABLE);
    put16(0x3e, 0); // no special data
    // Channels alternate left (L1..L8 = 0..7) and right (R1..R8 = 8..15); the panning table
    // below then places each one exactly.
    for (int c = 0; c < 32; c++)
        put8(0x40 + c, c < song->channels ? (c & 1 ? 8 : 0) + c / 2 : (int)CHANNEL_UNUSED);

    int at = HEADER_BYTES;
    for (int i = 0; i < orders; i++)
        put8(at + i, i < song->order_count ? (int)song->orders[i] : (int)ORDER_END);
    at += orders;
    int instrument_pointers = at;
    int pattern_pointers = at + 2 * samples;
    at = pattern_pointers + 2 * patterns;
    for (int c = 0; c < 32; c++)
        put8(at + c, c < song->channels ? PAN_SET | (song->pan[c] & 15) : 0);
    at = align_up(at + 32);

    int instrument_at = at;
    at = align_up(at + samples * INSTRUMENT_BYTES);
    for (int p = 0; p < patterns; p++) {
        put16(pattern_pointers + 2 * p, at / PARAGRAPH);
        at = align_up(put_pattern(at, song, p));
    }
    if (at / PARAGRAPH > 0xffff) {
        fprintf(stderr, "make_assets: %s: patterns reach past what parapointers address\n", path);
        return -1;
    }

    for (int s = 0; s < samples; s++) {
        const S3mSample *smp = &song->samples[s];
        int ins = instrument_at + s * INSTRUMENT_BYTES;
        int data_para = at / PARAGRAPH;
        int looped = smp->loop_end > smp->loop_start;
        put16(instrument_pointers + 2 * s, ins / PARAGRAPH);
        put8(ins + 0x00, 1); // a sampled instrument
        put8(ins + 0x0d, (data_para >> 16) & 0xff);
        put16(ins + 0x0e, data_para & 0xffff);
        put32(ins + 0x10, smp->frames);
        put32(ins + 0x14, looped ? smp->loop_start : 0);
        put32(ins + 0x18, looped ? smp->loop_end : 0);
        put8(ins + 0x1c, smp->volume);
        put8(ins + 0x1e, 0); // not packed
        put8(ins + 0x1f, (looped ? FLAG_LOOP : 0) | FLAG_16BIT);
        put32(ins + 0x20, smp->c2spd);
        put16(ins + 0x28, 1); // the GUS address Scream Tracker writes for a used sample
        put_text(ins + 0x30, smp->name, 28);
        put_tag(ins + 0x4c, "SCRS");
        // 16-bit unsigned, little-endian
        for (int i = 0; i < smp->frames; i++)
            put16(at + 2 * i, (uint16_t)(smp->data[i] + 32768));
        at = align_up(at + 2 * smp->frames);
    }
    if (overflow) {
        fprintf(stderr, "make_assets: %s: module larger than %d bytes\n", path, MAX_FILE_BYTES);
        return -1;
    }
    int file_size = at;

    FILE *f = fopen(path, "wb");
    if (!f) {
        fprintf(stderr, "make_assets: cannot write %s: %s\n", path, strerror(errno));
        return -1;
    }
    int ok = (int)fwrite(file_bytes, 1, file_size, f) == file_size;
    if (fclose(f) != 0)
        ok = 0;
    if (!ok) {
        fprintf(stderr, "make_assets: error writing %s\n", path);
        return -1;
    }
    return 0;
}
