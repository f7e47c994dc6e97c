// reference_window.cpp -- the least an SDL 1.2 program of the game's screen does per frame
//
// A 640 x 480 x 16 window; each frame polls input, fills the whole screen with one colour,
// flips and rests 5 ms, as the game's frames end. The window benchmark runs it beside the game,
// on the same runtime and under the same frame shim, so that its frames are the yardstick for
// the game's: what any program of this screen pays, whatever the machine's load. Runs until
// its window is closed or it is sent SIGTERM.
#include <SDL.h>

#include <stdio.h>

#define FRAME_REST_MS 5

int main(int, char **)
{
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        fprintf(stderr, "reference_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_WM_SetCaption("Frame reference", NULL);
    SDL_Surface *screen = SDL_SetVideoMode(640, 480, 16, 0);
    if (!screen) {
        fprintf(stderr, "reference_window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    int running = 1;
    for (unsigned frame = 0; running; frame++) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT)
                running = 0;
        SDL_FillRect(screen, NULL, SDL_MapRGB(screen->format, frame & 0xff, 0x40, 0x80));
        SDL_Flip(screen);
        SDL_Delay(FRAME_REST_MS);
    }
    SDL_Quit();
    return 0;
}
