// window_start_repro.cpp -- the smallest SDL 1.2 program that opens its window as the game does:
// SDL_Init, a 640 x 480 x 16 window with the game's start-up flags, then the caption. It prints
// "window" once SDL_SetVideoMode has returned, so that a test can tell a program that got its
// window from one still waiting inside SDL_SetVideoMode for the window to be mapped.
// Usage: window_start_repro [SECONDS]   (ends after SECONDS, 20 by default, or when closed)
#include <SDL.h>

#include <stdio.h>
#include <stdlib.h>

int main(int argc, char **argv)
{
    Uint32 seconds = argc > 1 ? (Uint32)atoi(argv[1]) : 20;
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Surface *screen = SDL_SetVideoMode(640, 480, 16, SDL_HWSURFACE | SDL_DOUBLEBUF);
    if (!screen) {
        fprintf(stderr, "SDL_SetVideoMode: %s\n", SDL_GetError());
        return 1;
    }
    SDL_WM_SetCaption("Window start repro", "Window start repro");
    printf("window\n");
    fflush(stdout);
    Uint32 end = SDL_GetTicks() + seconds * 1000;
    for (int running = 1; running && SDL_GetTicks() < end;) {
        SDL_FillRect(screen, NULL, SDL_MapRGB(screen->format, 0, 128, 128));
        SDL_Flip(screen);
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT)
                running = 0;
        SDL_Delay(10);
    }
    SDL_Quit();
    return 0;
}
