// celebration.cpp -- three seconds of flash, particles and praise for a combo of two or more
#include "game/game.h"
#include "app/app.h"
#include "fx/fx.h"
#include "gfx/gfx.h"

// Every text is nine characters; the two middle words are shifted left by half a glyph so
// that all four sit centred on the same column.
static const char *praise_for(int pairs, int *shift)
{
    int half_glyph = bonus_font->w / (2 * FONT_GLYPHS);
    *shift = 0;
    if (pairs <= 2)
        return "  NICE   ";
    if (pairs == 3) {
        *shift = -half_glyph;
        return "  GREAT  ";
    }
    if (pairs == 4) {
        *shift = -half_glyph;
        return "EXCELLENT";
    }
    return "TERRIFIC ";
}

void celebrate_combo(void)
{
    effect_timer = 0;
    int shift = 0;
    const char *text = praise_for(combo, &shift);

    // The match sound is still playing on its own channel.
    Mix_PlayChannel(CHANNEL_COMBO, combo_sound, 0);

    // One white frame.
    SDL_FillRect(screen, NULL, SDL_MapRGB(screen->format, 255, 255, 255));
    SDL_Flip(screen);
    clear_screen();

    init_particle_burst(BURST_X, BURST_Y, BURST_W, BURST_H);

    // The stopwatch takes the frame_dt of the previous tick: the first pass counts the play
    // frame in which the pair was found. round_step(2) leaves round_time alone.
    while (effect_timer < CELEBRATION_TIME)
        celebration_frame(text, shift);

    // The next play frame draws over the black; clicks, keys and a close made during the
    // celebration are dropped.
    clear_screen();
    drain_events();
}

void celebration_frame(const char *praise, int shift)
{
    effect_timer += frame_dt;
    clear_screen();
    round_step(MODE_CELEBRATION);
    update_particle_burst();
    draw_text(bonus_font, PRAISE_X + shift, PRAISE_Y, "%s", praise);
    draw_text(bonus_font, PRAISE_X, COMBO_LINE_Y, "%dX Combo", combo);
    SDL_Flip(screen);
}
