// round_assets.cpp -- placeholder until this part lands
#include "game/game.h"
Mix_Chunk *touch_sound, *match_sound, *nomatch_sound, *combo_sound;
Mix_Music *ingame_music;
SDL_Surface *chip_sheet, *hud_font, *bonus_font;
void load_round_assets(void) {}
void free_round_assets(void) {}
void keep_music_playing(void) {}
void fade_out_music(void) {}
