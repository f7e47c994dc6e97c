// app_loop.cpp -- the loop between screens: menu, then the chosen round, mode switch or table
#include "app/app.h"
#include "game/game.h"
#include "scores/scores.h"

int app_loop(void)
{
    int choice = 0;
    while (choice != QUIT_CODE) {
        load_menu_assets();
        SDL_BlitSurface(menu_background, NULL, screen, NULL);
        SDL_Flip(screen);
        choice = main_menu();
        drain_events();

        // A round's result is taken as the next choice in the same pass, so the tests
        // below see it: 2 switches the mode, 3 shows the table, 4 and 99 end the game.
        if (choice == CHOICE_PLAY)
            choice = play_round();
        if (choice == CHOICE_SCREEN_MODE)
            toggle_screen_mode();
        if (choice == CHOICE_SCORES)
            show_top_ten();
        if (choice == CHOICE_EXIT)
            choice = QUIT_CODE;

        free_menu_assets();
    }
    return choice;
}
