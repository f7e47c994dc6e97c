// colour.cpp -- colour arithmetic and the tool's own random numbers
#include "art.h"

#include <math.h>

int maps_to_key(Rgb c)
{
    return (c.r >> 3) == (KEY_R >> 3) && (c.g >> 2) == (KEY_G >> 2) && (c.b >> 3) == (KEY_B >> 3);
}

Rgb keep_off_key(Rgb c)
{
    if (maps_to_key(c))
        c.g = 251; // the next 565 green step down
    return c;
}

static uint8_t channel(double v)
{
    if (v <= 0)
        return 0;
    if (v >= 255)
        return 255;
    return (uint8_t)lround(v);
}

Rgb mix(Rgb a, Rgb b, double t)
{
    return Rgb{channel(a.r + (b.r - a.r) * t), channel(a.g + (b.g - a.g) * t),
               channel(a.b + (b.b - a.b) * t)};
}

Rgb rgb_hex(uint32_t rrggbb)
{
    return Rgb{(uint8_t)(rrggbb >> 16), (uint8_t)(rrggbb >> 8), (uint8_t)rrggbb};
}

void set_source(cairo_t *cr, Rgb c, double alpha)
{
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
}

uint32_t art_random(uint32_t *state)
{
    // xorshift32: tiny, and the same everywhere, unlike rand()
    uint32_t x = *state ? *state : 0x9e3779b9u;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    *state = x;
    return x;
}

double art_random_unit(uint32_t *state)
{
    return (art_random(state) >> 8) / 16777216.0;
}
