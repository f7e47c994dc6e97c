// web_sound.cpp -- the sound device for SDL_mixer in a web page: mixed on the browser's sound clock while it runs, silently on the page's own clock while it does not
#include "platform/platform.h"

#include <SDL.h>

#include <emscripten.h>
#include <string.h>

// The web build's SDL_mixer opens, pauses and closes the device through these (scripts/web.sh
// builds it so). The device is the page's own rather than the port's: the port asks the mixer
// for sound only while the browser's sound clock runs, and a browser with no sound output, or
// one that keeps the page's sound suspended, stops that clock for good, so that the game waited
// for ever on the music's fade-out. Here the mixer is called on the browser's sound clock while
// it runs, and on the page's own clock, its sound thrown away, while it stands still: the game
// then plays silently, as on a desktop without a sound device, and the page says so once.
//
// Browsers let a page's sound start only from a click or a key, and warn about a sound context
// made before one: the context is made at the first press. 16-bit sound is mixed as S16LSB, the
// byte order of WebAssembly itself; the desktop's S16MSB is asked for as that.
enum { MAX_MIX_BYTES = 16384 };
static SDL_AudioSpec wanted;
static Uint8 mix_buffer[MAX_MIX_BYTES];
static int opened;     // the mixer opened the device
static int paused = 1; // the mixer's latest pause

// One buffer of the mixer's sound, as SDL 1.2's audio thread gets it (silence, then the
// callback mixes into it); NULL while the device is closed or paused.
extern "C" EMSCRIPTEN_KEEPALIVE Uint8 *web_mix_next(void)
{
    if (!opened || paused)
        return NULL;
    memset(mix_buffer, wanted.silence, wanted.size);
    wanted.callback(wanted.userdata, mix_buffer, (int)wanted.size);
    return mix_buffer;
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

extern "C" int web_open_audio(SDL_AudioSpec *desired, SDL_AudioSpec *obtained)
{
    if (opened)
        return -1;
    wanted = *desired;
    if (wanted.format == AUDIO_S16MSB)
        wanted.format = AUDIO_S16LSB;
    if (wanted.format != AUDIO_S16LSB || wanted.channels < 1 || wanted.channels > 2) {
        SDL_SetError("the page plays 16-bit mono or stereo sound only");
        return -1;
    }
    wanted.silence = 0;
    wanted.size = (Uint32)wanted.samples * wanted.channels * 2;
    if (wanted.size == 0 || wanted.size > MAX_MIX_BYTES) {
        SDL_SetError("a sound buffer of %u bytes", (unsigned)wanted.size);
        return -1;
    }
    if (obtained)
        *obtained = wanted;
    opened = 1;
    paused = 1;
    web_sound_start(wanted.freq, wanted.channels, wanted.samples);
    return 0;
}

extern "C" void web_pause_audio(int pause_on) { paused = pause_on; }

extern "C" void web_close_audio(void)
{
    if (!opened)
        return;
    web_sound_stop();
    opened = 0;
    paused = 1;
}

// SDL 1.2's audio pieces report a failed allocation through this, which the port lacks.
extern "C" void SDL_Error(SDL_errorcode code)
{
    SDL_SetError(code == SDL_ENOMEM ? "Out of memory" : "SDL error %d", (int)code);
}

// Mixes 16-bit samples of the device's format at a volume of 0..SDL_MIX_MAXVOLUME, clipped, as
// SDL 1.2 does; the port has no mixing of its own.
extern "C" void SDL_MixAudio(Uint8 *dst, const Uint8 *src, Uint32 len, int volume)
{
    if (volume == 0)
        return;
    for (Uint32 i = 0; i + 1 < len; i += 2) {
        Sint16 a, b;
        memcpy(&a, dst + i, 2);
        memcpy(&b, src + i, 2);
        int mixed = a + b * volume / SDL_MIX_MAXVOLUME;
        mixed = mixed > 32767 ? 32767 : mixed < -32768 ? -32768 : mixed;
        Sint16 out = (Sint16)mixed;
        memcpy(dst + i, &out, 2);
    }
}
