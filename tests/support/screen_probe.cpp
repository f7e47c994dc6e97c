// screen_probe.cpp -- reading pixels back from a surface
#include "screen_probe.h"

// Fetches raw pixel values in the surface's own format and compares them with colours mapped to
// that same format. A surface that needs locking is locked just for the read, and coordinates
// outside it give 0xffffffff.
Uint32 pixel_at(SDL_Surface *surface, int x, int y)
{
    if (x < 0 || y < 0 || x >= surface->w || y >= surface->h)
        return 0xffffffffu;
    if (SDL_MUSTLOCK(surface))
        SDL_LockSurface(surface);
    Uint8 *p = (Uint8 *)surface->pixels + y * surface->pitch + x * surface->format->BytesPerPixel;
    Uint32 value = 0;
    switch (surface->format->BytesPerPixel) {
    case 1: value = *p; break;
    case 2: value = *(Uint16 *)p; break;
    case 3: value = p[0] | (p[1] << 8) | (p[2] << 16); break;
    default: value = *(Uint32 *)p; break;
    }
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    return value;
}

bool pixel_is(SDL_Surface *surface, int x, int y, int r, int g, int b)
{
    // Both sides carry the format's rounding, so on a 16-bit screen colours differing only in
    // dropped low bits compare equal.
    return pixel_at(surface, x, y) == SDL_MapRGB(surface->format, (Uint8)r, (Uint8)g, (Uint8)b);
}

void fill_surface(SDL_Surface *surface, int r, int g, int b)
{
    SDL_FillRect(surface, NULL, SDL_MapRGB(surface->format, (Uint8)r, (Uint8)g, (Uint8)b));
}

int pixels_not(SDL_Surface *surface, int x, int y, int w, int h, int r, int g, int b)
{
    // On a 16-bit surface, positions outside it count as mismatches, since no mapped colour
    // reaches 0xffffffff.
    int n = 0;
    for (int j = y; j < y + h; j++)
        for (int i = x; i < x + w; i++)
            if (!pixel_is(surface, i, j, r, g, b))
                n++;
    return n;
}
