// web_sound.cpp -- SDL's sound driver in a web page: mixed on the browser's sound clock while it runs, silently on the page's own clock while it does not
#include "platform/platform.h"
#include "platform/web.h"

#include <SDL.h>
extern "C" {
#include "audio/SDL_sysaudio.h"
#include "audio/SDL_audio_c.h"
}

#include <emscripten.h>
#include <string.h>

// SDL's sound core opens the device as on the desktop and SDL_mixer mixes into it; the device
// itself is the page's. SDL built for a page has no threads, so the page's clockwork (below)
// asks for each buffer, as SDL's audio thread would. It calls the mixer on the browser's sound
// clock while that clock runs, and on the page's own clock, the sound thrown away, while it
// stands still: a browser with no sound output, or one that keeps the page's sound suspended,
// stops that clock for good, and a game waiting on the music's fade-out would wait for ever.
// The game then plays silently, as on a desktop without a sound device, and the page says so
// once.
//
// Browsers let a page's sound start only from a click or a key, and warn about a sound context
// made before one: the context is made at the first press. The device plays 16-bit sound in
// the byte order of WebAssembly itself, S16LSB: SDL_mixer, told so, mixes in it; a program that
// opens the device without asking what it got has its sound converted by SDL.
struct SDL_PrivateAudioData {
    Uint8 *buffer; // one buffer of the device's sound
};

static SDL_AudioDevice *open_device; // the device while it is open
static SDL_AudioSpec *open_sound;    // its sound: format, buffer size, callback (SDL's own record)

// One buffer of the mixer's sound, as SDL 1.2's audio thread makes it (silence, then the
// callback mixes into it, then SDL converts it where the program asked for another format);
// NULL while the device is closed or paused.
extern "C" EMSCRIPTEN_KEEPALIVE Uint8 *web_mix_next(void)
{
    SDL_AudioDevice *device = open_device;
    if (!device || !device->enabled || device->paused)
        return NULL;
    SDL_AudioCVT *convert = &device->convert;
    Uint8 *out = device->hidden->buffer;
    Uint8 *mixed = convert->needed ? convert->buf : out;
    int length = convert->needed ? convert->len : (int)open_sound->size;
    memset(mixed, open_sound->silence, (size_t)length);
    open_sound->callback(open_sound->userdata, mixed, length);
    if (convert->needed) {
        SDL_ConvertAudio(convert);
        size_t converted = (size_t)convert->len_cvt;
        memcpy(out, convert->buf, converted < open_sound->size ? converted : open_sound->size);
    }
    return out;
}

// The device's clockwork, in the page. Each pump (on a timer, which runs whenever the game rests
// in SDL_Delay) mixes what is due: on the sound clock while it moves, a few buffers ahead of it,
// as SDL's port did; when it has stood still for a while, as many buffers as the page's clock
// says have played since, thrown away.
EM_JS(void, web_sound_start, (int rate, int channels, int frames), {
    var BUFFERS_AHEAD = 5, DELAY = 0.05;    // the port's own lead over the sound clock, in buffers and seconds
    var STILL_MS = 300;                     // a sound clock that has not moved for this long stands still
    var SILENT_NOTICE_MS = 1500;            // that long still after the first press: the page says there is no sound
    var seconds = frames / rate;
    var sound = { context: null, next: 0, clock: -1, clockMovedAt: performance.now(), silentFrom: -1,
                  silentMixed: 0, pressedAt: -1, told: false, timer: 0 };
    Module['webSound'] = sound;

    function play(context, ptr, at) {
        var buffer = context.createBuffer(channels, frames, rate);
        var first = ptr >> 1;
        for (var c = 0; c < channels; c++) {
            var out = buffer.getChannelData(c);
            for (var i = 0; i < frames; i++) out[i] = HEAP16[first + i * channels + c] / 32768;
        }
        var source = context.createBufferSource();
        source.buffer = buffer;
        source.connect(context.destination);
        source.start(at);
    }

    function pump() {
        var now = performance.now(), context = sound.context;
        var clock = context && context.state === 'running' ? context.currentTime : -1;
        if (clock !== sound.clock) {
            sound.clock = clock;
            sound.clockMovedAt = now;
        }
        var running = clock > 0 && now - sound.clockMovedAt < STILL_MS;
        if (running) {
            sound.silentFrom = -1;
            while (sound.next - clock < DELAY + seconds * BUFFERS_AHEAD) {
                var ptr = Module['_web_mix_next']();
                if (!ptr) break;
                var at = Math.max(sound.next, clock + DELAY);
                play(context, ptr, at);
                sound.next = at + seconds;
            }
            return;
        }
        if (sound.silentFrom < 0) {
            sound.silentFrom = now;
            sound.silentMixed = 0;
            sound.next = 0;
        }
        var due = Math.floor((now - sound.silentFrom) / 1000 / seconds) + 1;
        while (sound.silentMixed < due) {
            sound.silentMixed++;
            if (!Module['_web_mix_next']()) sound.silentMixed = due; // paused: its time passes unmixed
        }
        if (sound.pressedAt >= 0 && !sound.told && now - sound.pressedAt > SILENT_NOTICE_MS) {
            sound.told = true;
            if (Module['noSound']) Module['noSound']();
        }
    }

    function firstPress() {
        ['mousedown', 'keydown', 'touchstart'].forEach(function(name) {
            document.removeEventListener(name, firstPress, true);
        });
        sound.pressedAt = performance.now();
        try {
            var Context = window.AudioContext || window.webkitAudioContext;
            if (Context) sound.context = new Context();
            // Whether it settles or not, the pump goes by the clock alone.
            if (sound.context && sound.context.state !== 'running') sound.context.resume().catch(function() {});
        } catch (e) {
            sound.context = null;
        }
    }
    ['mousedown', 'keydown', 'touchstart'].forEach(function(name) {
        document.addEventListener(name, firstPress, true);
    });
    // Not from Asyncify's sleep callbacks, as SDL's port pumped: they run inside the game's
    // SDL_Delay, and a call into the program from there upsets the program's own state.
    sound.timer = setInterval(pump, 10);
});

EM_JS(void, web_sound_stop, (void), {
    var sound = Module['webSound'];
    if (!sound) return;
    clearInterval(sound.timer);
    if (sound.context) sound.context.close().catch(function() {});
    Module['webSound'] = null;
});

static int web_open_audio(SDL_AudioDevice *device, SDL_AudioSpec *sound)
{
    sound->format = AUDIO_S16LSB;
    if (sound->channels > 2)
        sound->channels = 2;
    SDL_CalculateAudioSpec(sound);
    device->hidden->buffer = (Uint8 *)SDL_malloc(sound->size);
    if (!device->hidden->buffer) {
        SDL_OutOfMemory();
        return -1;
    }
    open_device = device;
    open_sound = sound;
    web_sound_start(sound->freq, sound->channels, sound->samples);
    return 1; // SDL starts no thread of its own for this device
}

static void web_close_audio(SDL_AudioDevice *device)
{
    if (open_device == device) {
        web_sound_stop();
        open_device = NULL;
        open_sound = NULL;
    }
    SDL_free(device->hidden->buffer);
    device->hidden->buffer = NULL;
}

static void web_delete_device(SDL_AudioDevice *device) { web_device_free(device, device->hidden); }

static int web_audio_available(void) { return 1; }

static SDL_AudioDevice *web_create_device(int)
{
    void *device_memory, *hidden;
    if (!web_device_alloc(&device_memory, sizeof(SDL_AudioDevice), &hidden, sizeof(SDL_PrivateAudioData)))
        return NULL;
    SDL_AudioDevice *device = (SDL_AudioDevice *)device_memory;
    device->hidden = (SDL_PrivateAudioData *)hidden;
    device->OpenAudio = web_open_audio;
    device->CloseAudio = web_close_audio;
    device->free = web_delete_device;
    return device;
}

// SDL's list of sound drivers takes this one in its dummy driver's slot (scripts/web.sh
// compiles SDL so).
extern "C" AudioBootStrap web_audio_bootstrap = {"web", "the web page's Web Audio", web_audio_available,
                                                 web_create_device};
