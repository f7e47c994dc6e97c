// sound_layer_check.cpp -- the web build's sound, run in node: SDL's byte-order readers, its WAV
// loader reading the game's sounds, the mixer's volume, and the page's sound device: the format
// it gives SDL_mixer, and the samples it hands the browser's Web Audio, in their channels and at
// their loudness
//
// Usage: node sound_layer_check.js SOUNDS_FOLDER   (built by tests/web/web_test.sh with emcc,
// linked with the web build's SDL and src/platform's sound driver and clock). Prints each
// failure and exits with 1; "sound layer: ok" and 0 when all hold. The page's music would
// still play with most of these wrong, so the page's own test does not hear them.
#include <SDL.h>
extern "C" {
#include "video/SDL_sysvideo.h"
}

#include <emscripten.h>
#include <stdio.h>
#include <string.h>

// The check has no page to show: SDL's video slot holds a driver that is never there.
static int no_video(void) { return 0; }
extern "C" VideoBootStrap web_video_bootstrap = {"none", "no video in this check", no_video, NULL};

static int failures;

static void expect(int holds, const char *what, long long got, long long want)
{
    if (!holds) {
        printf("FAIL: %s: %lld, not %lld\n", what, got, want);
        failures++;
    }
}

// ---- the readers of numbers stored in either byte order

static void check_byte_readers(void)
{
    static const Uint8 bytes[12] = {0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc};
    SDL_RWops *in = SDL_RWFromConstMem(bytes, sizeof bytes);
    Uint16 le16 = SDL_ReadLE16(in), be16 = SDL_ReadBE16(in);
    Uint32 le32 = SDL_ReadLE32(in), be32 = SDL_ReadBE32(in);
    SDL_RWclose(in);
    expect(le16 == 0x3412, "SDL_ReadLE16 of 12 34", le16, 0x3412);
    expect(be16 == 0x5678, "SDL_ReadBE16 of 56 78", be16, 0x5678);
    expect(le32 == 0x3412bc9a, "SDL_ReadLE32 of 9a bc 12 34", (long long)le32, 0x3412bc9a);
    expect(be32 == 0x56789abc, "SDL_ReadBE32 of 56 78 9a bc", (long long)be32, 0x56789abc);
}

// ---- each sound, loaded by SDL against what its own bytes say

enum { WAV_MAX = 1 << 20 };
static Uint8 file_bytes[WAV_MAX];

static unsigned le16_at(const Uint8 *p) { return p[0] | p[1] << 8; }
static unsigned long le32_at(const Uint8 *p) { return le16_at(p) | (unsigned long)le16_at(p + 2) << 16; }

static void check_sound(const char *folder, const char *name)
{
    char path[512];
    snprintf(path, sizeof path, "%s/%s", folder, name);
    FILE *file = fopen(path, "rb");
    size_t size = file ? fread(file_bytes, 1, sizeof file_bytes, file) : 0;
    if (file)
        fclose(file);
    // The game's sounds are plain PCM: RIFF, WAVE, a 16-byte "fmt " chunk, then "data".
    if (size < 44 || memcmp(file_bytes, "RIFF", 4) || memcmp(file_bytes + 8, "WAVEfmt ", 8) ||
        memcmp(file_bytes + 36, "data", 4)) {
        printf("FAIL: %s is not a plain WAV file the check can read\n", path);
        failures++;
        return;
    }
    unsigned channels = le16_at(file_bytes + 22), bits = le16_at(file_bytes + 34);
    unsigned long rate = le32_at(file_bytes + 24), length = le32_at(file_bytes + 40);

    SDL_AudioSpec got;
    Uint8 *samples = NULL;
    Uint32 loaded = 0;
    if (!SDL_LoadWAV_RW(SDL_RWFromFile(path, "rb"), 1, &got, &samples, &loaded)) {
        printf("FAIL: %s: SDL_LoadWAV_RW: %s\n", name, SDL_GetError());
        failures++;
        return;
    }
    char what[128];
    snprintf(what, sizeof what, "%s: rate", name);
    expect(got.freq == (int)rate, what, got.freq, (long long)rate);
    snprintf(what, sizeof what, "%s: channels", name);
    expect(got.channels == channels, what, got.channels, channels);
    snprintf(what, sizeof what, "%s: format", name);
    unsigned want_format = bits == 16 ? AUDIO_S16LSB : AUDIO_U8;
    expect(got.format == want_format, what, got.format, want_format);
    snprintf(what, sizeof what, "%s: bytes of sound", name);
    expect(loaded == length, what, (long long)loaded, (long long)length);
    snprintf(what, sizeof what, "%s: the samples as stored (0: equal)", name);
    int differ = loaded != length || memcmp(samples, file_bytes + 44, length) != 0;
    expect(!differ, what, differ, 0);
    SDL_FreeWAV(samples);
}

// ---- the mix: each sample added at the volume's share, clipped to 16 bits

struct MixCase {
    Sint16 dst, src;
    int volume;
    Sint16 want;
};

static const MixCase MIX_CASES[] = {
    {0, 1000, SDL_MIX_MAXVOLUME, 1000},
    {0, 1000, 48, 375}, // a round's effects play at 48 of 128
    {0, -1000, 48, -375},
    {0, 32767, 48, 12287},
    {100, -32768, 48, -12188},
    {0, 1000, 64, 500},
    {0, 1000, 1, 7},
    {500, 1000, 0, 500}, // silent: the mix leaves what was there
    {30000, 30000, SDL_MIX_MAXVOLUME, 32767},
    {-30000, -30000, SDL_MIX_MAXVOLUME, -32768},
};

static void check_mix(void)
{
    for (const MixCase &c : MIX_CASES) {
        Sint16 dst[2] = {c.dst, c.dst}, src[2] = {c.src, c.src};
        SDL_MixAudio((Uint8 *)dst, (const Uint8 *)src, sizeof dst, c.volume);
        char what[128];
        snprintf(what, sizeof what, "SDL_MixAudio of %d onto %d at volume %d", c.src, c.dst, c.volume);
        expect(dst[0] == c.want && dst[1] == c.want, what, dst[0] == c.want ? dst[1] : dst[0], c.want);
    }
}

// ---- the page's sound device, on a browser's Web Audio played in node

// Web Audio as the device uses it, recording every buffer it is given: a context whose clock
// runs, made by the device at the first press on the document.
EM_JS(void, fake_web_audio, (void), {
    var listeners = {};
    globalThis.window = globalThis;
    globalThis.document = {
        addEventListener: function(name, listener) { (listeners[name] = listeners[name] || []).push(listener); },
        removeEventListener: function() {}
    };
    var played = globalThis.playedBuffers = [];
    globalThis.pressDocument = function() { (listeners['mousedown'] || []).slice().forEach(function(l) { l(); }); };
    function Context() {
        this.state = 'running';
        this.start = performance.now();
        this.destination = {};
    }
    Object.defineProperty(Context.prototype, 'currentTime', {
        get: function() { return (performance.now() - this.start) / 1000; }
    });
    Context.prototype.createBuffer = function(channels, frames, rate) {
        var data = [];
        for (var c = 0; c < channels; c++) data.push(new Float32Array(frames));
        return { numberOfChannels: channels, length: frames, sampleRate: rate,
                 getChannelData: function(c) { return data[c]; } };
    };
    Context.prototype.createBufferSource = function() {
        return { connect: function() {}, start: function() { played.push(this.buffer); } };
    };
    Context.prototype.resume = function() { return Promise.resolve(); };
    Context.prototype.close = function() { return Promise.resolve(); };
    globalThis.AudioContext = Context;
});

EM_JS(void, press_document, (void), { globalThis.pressDocument(); });
EM_JS(int, buffers_played, (void), { return globalThis.playedBuffers.length; });
// The sample `frame` of channel `channel` of the first buffer played, times 32768.
EM_JS(int, played_sample, (int channel, int frame), {
    return Math.round(globalThis.playedBuffers[0].getChannelData(channel)[frame] * 32768);
});
EM_JS(int, played_channels, (void), { return globalThis.playedBuffers[0].numberOfChannels; });

// Left and right at two levels of their own, in the order and format the device gave.
static const Sint16 LEFT_LEVEL = 16384, RIGHT_LEVEL = -8192;
static int callbacks;

static void fill_levels(void *, Uint8 *stream, int len)
{
    callbacks++;
    for (int i = 0; i + 3 < len; i += 4) {
        memcpy(stream + i, &LEFT_LEVEL, 2);
        memcpy(stream + i + 2, &RIGHT_LEVEL, 2);
    }
}

static void check_device(void)
{
    fake_web_audio();
    if (SDL_Init(SDL_INIT_AUDIO) < 0) {
        printf("FAIL: SDL_Init(SDL_INIT_AUDIO): %s\n", SDL_GetError());
        failures++;
        return;
    }
    char driver[32] = "";
    SDL_AudioDriverName(driver, sizeof driver);
    expect(strcmp(driver, "web") == 0, "the sound driver is the page's (0: it is)", strcmp(driver, "web"), 0);
    // As the game asks SDL_mixer for it: 16 bits in the desktop's big-endian order.
    SDL_AudioSpec want, got;
    memset(&want, 0, sizeof want);
    want.freq = 44100;
    want.format = AUDIO_S16MSB;
    want.channels = 2;
    want.samples = 1024;
    want.callback = fill_levels;
    if (SDL_OpenAudio(&want, &got) < 0) {
        printf("FAIL: SDL_OpenAudio: %s\n", SDL_GetError());
        failures++;
        return;
    }
    expect(got.format == AUDIO_S16LSB, "the device's format", got.format, AUDIO_S16LSB);
    expect(got.channels == 2 && got.freq == 44100, "the device's channels (at 44100 Hz)", got.channels, 2);
    // Paused, nothing is mixed; after the first press, the device plays on the browser's clock.
    press_document();
    emscripten_sleep(200);
    expect(callbacks == 0, "buffers mixed while paused", callbacks, 0);
    SDL_PauseAudio(0);
    for (int waited = 0; buffers_played() < 3 && waited < 5000; waited += 50)
        emscripten_sleep(50);
    expect(buffers_played() >= 3, "buffers handed to Web Audio", buffers_played(), 3);
    if (buffers_played() > 0) {
        expect(played_channels() == 2, "channels of a played buffer", played_channels(), 2);
        static const int FRAMES[] = {0, 1, 1023};
        for (int frame : FRAMES) {
            char what[96];
            snprintf(what, sizeof what, "left sample %d of a played buffer, x 32768", frame);
            expect(played_sample(0, frame) == LEFT_LEVEL, what, played_sample(0, frame), LEFT_LEVEL);
            snprintf(what, sizeof what, "right sample %d of a played buffer, x 32768", frame);
            expect(played_sample(1, frame) == RIGHT_LEVEL, what, played_sample(1, frame), RIGHT_LEVEL);
        }
    }
    SDL_CloseAudio();
    SDL_Quit();
}

static const char *const SOUNDS[] = {"option.wav", "touch.wav", "match.wav", "nomatch.wav", "combo.wav"};

int main(int argc, char **argv)
{
    if (argc != 2) {
        printf("usage: sound_layer_check SOUNDS_FOLDER\n");
        return 2;
    }
    check_byte_readers();
    for (const char *name : SOUNDS)
        check_sound(argv[1], name);
    check_mix();
    check_device();
    if (failures == 0)
        printf("sound layer: ok\n");
    return failures ? 1 : 0;
}
