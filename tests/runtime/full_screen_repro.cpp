// full_screen_repro.cpp -- the smallest SDL 1.2 program that goes full screen as the game does:
// a 640 x 480 x 16 window, then SDL_FULLSCREEN. It shows twelve cells of 160 x 160 in twelve
// colours and prints every mouse press as "press X Y" in its own pixels, so that a test can see
// where the picture lies on the screen and where a press on it lands.
// Usage: full_screen_repro [SECONDS]   (ends after SECONDS, 20 by default, or when closed)
#include <SDL.h>

#include <stdio.h>
#include <stdlib.h>

#include "full_screen_repro.h"

int main(int argc, char **argv)
{
    Uint32 seconds = argc > 1 ? (Uint32)atoi(argv[1]) : 20;
    if (SDL_Init(SDL_INIT_VIDEO) < 0)
        return 1;
    SDL_WM_SetCaption("Full screen repro", "Full screen repro");
    const int w = REPRO_COLS * REPRO_CELL, h = REPRO_ROWS * REPRO_CELL;
    SDL_Surface *screen = SDL_SetVideoMode(w, h, 16, SDL_HWSURFACE | SDL_DOUBLEBUF);
    if (screen)
        screen = SDL_SetVideoMode(w, h, 16, SDL_FULLSCREEN);
    if (!screen)
        return 1;
    SDL_ShowCursor(SDL_ENABLE);
    Uint32 end = SDL_GetTicks() + seconds * 1000;
    for (int running = 1; running && SDL_GetTicks() < end;) {
        for (int i = 0; i < REPRO_CELLS; i++) {
            SDL_Rect r = {(Sint16)(i % REPRO_COLS * REPRO_CELL), (Sint16)(i / REPRO_COLS * REPRO_CELL),
                          REPRO_CELL, REPRO_CELL};
            const unsigned char *c = repro_colours[i];
            SDL_FillRect(screen, &r, SDL_MapRGB(screen->format, c[0], c[1], c[2]));
        }
        SDL_Flip(screen);
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                printf("press %d %d\n", e.button.x, e.button.y);
                fflush(stdout);
            }
            if (e.type == SDL_QUIT)
                running = 0;
        }
        SDL_Delay(10);
    }
    SDL_Quit();
    return 0;
}
