// main.cpp -- Quorbilatrixon: start-up, the optional switch to full screen, the game, shutdown
#include "app/app.h"

#include <stdio.h>
#include <string.h>

int main(int argc, char **argv)
{
    init_system();
    if (argc > 1 && (strcmp(argv[1], "--fullscreen") == 0 || strcmp(argv[1], "-f") == 0))
        toggle_screen_mode();
    while (app_loop() != QUIT_CODE)
        ;
    SDL_Quit();
    fprintf(stderr, "\nThanks for Playing\n");
    return 0;
}
