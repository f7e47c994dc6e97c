// system.cpp -- start-up of SDL, the window and the sound device; the window/full-screen switch
#include "app/app.h"

#include <stdio.h>

SDL_Surface *screen;
int fullscreen;

#define START_FLAGS (SDL_HWSURFACE | SDL_DOUBLEBUF)
#define FULLSCREEN_FLAGS SDL_FULLSCREEN
#define WINDOW_FLAGS 0

static Uint32 screen_flags; // flags of the mode now set, to restore it if a switch fails

static const char *const VIDEO_MODE_FAILED = "Can't set the video mode. Quitting.\nError; %s\n";

void init_system(void)
{
    choose_scale_method();
    if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO) < 0)
        fatal_exit(-1, 0, "Could not Initialize SDL.\nError: %s\n", SDL_GetError());

    // The icon must be set before the first video mode; a missing icon is no failure.
    SDL_WM_SetIcon(SDL_LoadBMP(data_file("gfx/icon.bmp")), NULL);

    choose_window_scale();
    screen = SDL_SetVideoMode(SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_DEPTH, START_FLAGS);
    if (!screen)
        fatal_exit(1, 0, VIDEO_MODE_FAILED, SDL_GetError());
    screen_flags = START_FLAGS;

    if (Mix_OpenAudio(44100, AUDIO_S16MSB, 2, 2048) < 0)
        fprintf(stderr, "Warning: Couldn't set 44100 Hz 16-bit audio\n: %s\n", SDL_GetError());

    SDL_ShowCursor(SDL_ENABLE);
    SDL_WM_SetCaption("Quorbilatrixon", "Quorbilatrixon");
    fprintf(stderr, "System init Ok.\n");
    fprintf(stderr, "   Entering game...\n");
}

void toggle_screen_mode(void)
{
    Uint32 wanted = fullscreen ? WINDOW_FLAGS : FULLSCREEN_FLAGS;
    SDL_Surface *switched = SDL_SetVideoMode(SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_DEPTH, wanted);
    if (switched) {
        screen = switched;
        screen_flags = wanted;
        fullscreen = !fullscreen;
    } else {
        // Keep playing in the mode we had rather than with no screen at all.
        screen = SDL_SetVideoMode(SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_DEPTH, screen_flags);
        if (!screen)
            fatal_exit(1, 0, VIDEO_MODE_FAILED, SDL_GetError());
    }
    if (menu_background)
        SDL_BlitSurface(menu_background, NULL, screen, NULL);
}
