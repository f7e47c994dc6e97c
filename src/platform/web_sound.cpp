// web_sound.cpp -- the sound device for SDL_mixer in a web page: opened at the player's first click, mixed in the port's format
#include "platform/platform.h"

#include <SDL.h>

#include <emscripten.h>
#include <string.h>

// The web build's SDL_mixer opens, pauses and closes the device through these (scripts/web.sh
// builds it so). Browsers let a page's sound start only from a click or a key, and warn about a
// sound context made before one: the mixer is told at once that the device is open, and the
// port's device is opened at the first press. The port plays 16-bit sound only as S16LSB, the
// byte order of WebAssembly itself; the desktop's S16MSB is asked for as that.
static SDL_AudioSpec wanted;
static int opened;     // the mixer opened the device
static int started;    // the port's device is open
static int paused = 1; // the mixer's latest pause

extern "C" EMSCRIPTEN_KEEPALIVE void web_start_sound(void)
{
    if (!opened || started)
        return;
    if (SDL_OpenAudio(&wanted, NULL) < 0)
        return;
    started = 1;
    SDL_PauseAudio(paused);
}

EM_JS(void, web_sound_on_first_press, (void), {
    var start = function() {
        ['mousedown', 'keydown', 'touchstart'].forEach(function(name) {
            document.removeEventListener(name, start, true);
        });
        Module['_web_start_sound']();
    };
    ['mousedown', 'keydown', 'touchstart'].forEach(function(name) {
        document.addEventListener(name, start, true);
    });
});

extern "C" int web_open_audio(SDL_AudioSpec *desired, SDL_AudioSpec *obtained)
{
    if (opened)
        return -1;
    wanted = *desired;
    if (wanted.format == AUDIO_S16MSB)
        wanted.format = AUDIO_S16LSB;
    wanted.silence = wanted.format == AUDIO_U8 ? 0x80 : 0;
    wanted.size = (Uint32)wanted.samples * wanted.channels * (wanted.format == AUDIO_U8 ? 1 : 2);
    if (obtained)
        *obtained = wanted;
    opened = 1;
    web_sound_on_first_press();
    return 0;
}

extern "C" void web_pause_audio(int pause_on)
{
    paused = pause_on;
    if (started)
        SDL_PauseAudio(pause_on);
}

extern "C" void web_close_audio(void)
{
    if (started)
        SDL_CloseAudio();
    opened = started = 0;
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
