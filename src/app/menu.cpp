// menu.cpp -- the main menu: four items, a highlight that follows the mouse, a left click to choose
#include "app/app.h"
#include "gfx/gfx.h"

#include <string.h>

SDL_Surface *menu_background;
SDL_Surface *menu_font_lit;
SDL_Surface *menu_font_dim;
Mix_Chunk *option_sound;

// The blanks centre the shorter words over SCREEN MODE.
const char *menu_items[NUM_MENU_ITEMS] = {
    "    PLAY   ",
    "SCREEN MODE",
    "   SCORES  ",
    "    EXIT   ",
};

const HotZone menu_hot_zones[NUM_MENU_ITEMS] = {
    {280, 389, 200, 227},
    {168, 473, 235, 262},
    {252, 417, 270, 297},
    {280, 389, 305, 332},
};


void load_menu_assets(void)
{
    menu_background = load_t8(data_file("gfx/menuback.T8"));
    menu_font_lit = load_t8(data_file("fonts/menu_a.T8"));
    menu_font_dim = load_t8(data_file("fonts/menu_i.T8"));
    set_green_key(menu_font_lit);
    set_green_key(menu_font_dim);
    option_sound = Mix_LoadWAV(data_file("sounds/option.wav"));
}

void free_menu_assets(void)
{
    SDL_FreeSurface(menu_font_lit);
    SDL_FreeSurface(menu_font_dim);
    SDL_FreeSurface(menu_background);
    Mix_FreeChunk(option_sound);
    menu_font_lit = menu_font_dim = menu_background = NULL;
    option_sound = NULL;
}

int menu_zone_at(int x, int y)
{
    for (int i = 0; i < NUM_MENU_ITEMS; i++) {
        const HotZone *zone = &menu_hot_zones[i];
        if (x >= zone->left && x <= zone->right && y >= zone->top && y <= zone->bottom)
            return i + 1;
    }
    return 0;
}

int run_menu(int x, int y, SDL_Surface *lit_font, SDL_Surface *dim_font, int spacing, int count,
             const char *const *items, int selected)
{
    for (;;) {
        int mouse_x, mouse_y;
        SDL_GetMouseState(&mouse_x, &mouse_y);

        // Outside every zone the highlight stays where it was.
        int previous = selected;
        int zone = menu_zone_at(mouse_x, mouse_y);
        if (zone)
            selected = zone;
        if (selected != previous)
            Mix_PlayChannel(CHANNEL_TOUCH, option_sound, 0);

        // One line at a time, each put on the display by itself, with input looked at
        // after every line so that a click is answered within a few milliseconds.
        for (int i = 0; i < count; i++) {
            SDL_Surface *font = (i + 1 == selected) ? lit_font : dim_font;
            int line_y = y + i * spacing;
            draw_text(font, x, line_y, "%s", items[i]);
            SDL_UpdateRect(screen, x, line_y, (Uint32)strlen(items[i]) * glyph_width(font),
                           glyph_height(font));
            game_delay(MENU_LINE_DELAY_MS);

            // Only a press that is the last event of the drain counts: a press and its
            // release taken together are no choice.
            SDL_Event event;
            int taken = 0;
            int last_is_left_press = 0;
            while (SDL_PollEvent(&event)) {
                if (event.type == SDL_QUIT)
                    return CHOICE_EXIT;
                taken++;
                last_is_left_press = event.type == SDL_MOUSEBUTTONDOWN &&
                                     event.button.button == SDL_BUTTON_LEFT;
            }
            if (taken && last_is_left_press) {
                Mix_PlayChannel(CHANNEL_TOUCH, option_sound, 0);
                return selected;
            }
        }
    }
}

int main_menu(void)
{
    return run_menu(MENU_X, MENU_Y, menu_font_lit, menu_font_dim, MENU_SPACING, NUM_MENU_ITEMS,
                    menu_items, CHOICE_PLAY);
}
