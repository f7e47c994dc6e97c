// round_assets.cpp -- a round's sounds, music, chip sheet and fonts; channel volumes; the music
#include "game/game.h"
#include "app/app.h"
#include "gfx/gfx.h"

#define EFFECT_VOLUME 48       // touch, match and nomatch sit under the music
#define COMBO_VOLUME 128       // the celebration is meant to be loud
#define FULL_VOLUME 128        // what the menu's option sound expects
#define SPARE_CHANNEL 3        // no sound of ours plays there; it stays at effect volume
#define MUSIC_FADE_MS 1500
#define FADE_POLL_MS 100

Mix_Chunk *touch_sound, *match_sound, *nomatch_sound, *combo_sound;
Mix_Music *ingame_music;
SDL_Surface *chip_sheet, *hud_font, *bonus_font;

// Load results are not checked: a sound that is missing stays silent, and playing or
// freeing an empty chunk does nothing.
static Mix_Chunk *load_sound(const char *relative)
{
    return Mix_LoadWAV_RW(SDL_RWFromFile(data_file(relative), "rb"), 1);
}

void load_round_assets(void)
{
    touch_sound = load_sound("sounds/touch.wav");
    match_sound = load_sound("sounds/match.wav");
    nomatch_sound = load_sound("sounds/nomatch.wav");
    combo_sound = load_sound("sounds/combo.wav");

    // Not started here: the first round frame starts it through keep_music_playing.
    ingame_music = Mix_LoadMUS(data_file("music/ingame.s3m"));

    chip_sheet = load_t8(data_file("gfx/chips.T8"));
    set_green_key(chip_sheet);
    hud_font = load_t8(data_file("fonts/score.T8")); // opaque cells, see draw_hud
    bonus_font = load_t8(data_file("fonts/bonus.T8"));
    set_green_key(bonus_font);

    Mix_Volume(CHANNEL_TOUCH, EFFECT_VOLUME);
    Mix_Volume(CHANNEL_MATCH, EFFECT_VOLUME);
    Mix_Volume(SPARE_CHANNEL, EFFECT_VOLUME);
    Mix_Volume(CHANNEL_COMBO, COMBO_VOLUME);

    round_time = 0.0;
    score = 0;
    combo = 0;
}

void free_round_assets(void)
{
    SDL_FreeSurface(chip_sheet);
    SDL_FreeSurface(hud_font);
    SDL_FreeSurface(bonus_font);
    chip_sheet = hud_font = bonus_font = NULL;

    Mix_FreeChunk(touch_sound);
    Mix_FreeChunk(match_sound);
    Mix_FreeChunk(nomatch_sound);
    Mix_FreeChunk(combo_sound);
    touch_sound = match_sound = nomatch_sound = combo_sound = NULL;

    fade_out_music();
    Mix_Volume(-1, FULL_VOLUME);
}

// The module is played once per call to Mix_PlayMusic; restarting it here, once per frame,
// loops it with at most one frame of silence between the end and the new start.
void keep_music_playing(void)
{
    if (!ingame_music)
        return;
    if (!Mix_PlayingMusic())
        Mix_PlayMusic(ingame_music, 0);
}

// The fade runs on the audio thread. Asking again while it runs keeps the fade where it
// is, so polling with a repeated request is harmless; Mix_FreeMusic waits for the rest.
void fade_out_music(void)
{
    if (Mix_PlayingMusic()) {
        for (;;) {
            int started = Mix_FadeOutMusic(MUSIC_FADE_MS);
            if (started == 0 || !Mix_PlayingMusic())
                break;
            game_delay(FADE_POLL_MS);
        }
    }
    Mix_FreeMusic(ingame_music);
    ingame_music = NULL;
}
