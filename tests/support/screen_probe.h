// screen_probe.h -- reading pixels back from a surface
#pragma once

#include <SDL.h>

Uint32 pixel_at(SDL_Surface *surface, int x, int y); // the raw pixel value
// True when the pixel holds what SDL_MapRGB(surface format, r, g, b) gives.
bool pixel_is(SDL_Surface *surface, int x, int y, int r, int g, int b);
void fill_surface(SDL_Surface *surface, int r, int g, int b);
// Number of pixels in the rectangle that are not the given colour.
int pixels_not(SDL_Surface *surface, int x, int y, int w, int h, int r, int g, int b);
