// web_frame.cpp -- the screen's 16-bit pixels as the canvas's RGBA, for the page's present
#include "platform/web.h"

static inline Uint32 rgba_of(Uint32 p)
{
    Uint32 r = p >> 11, g = (p >> 5) & 0x3f, b = p & 0x1f;
    r = r << 3 | r >> 2;
    g = g << 2 | g >> 4;
    b = b << 3 | b >> 2;
    return 0xff000000u | b << 16 | g << 8 | r; // little-endian memory: R, G, B, A
}

// Every frame converts a whole screen: one look-up a pixel costs about half of working out each
// pixel's colour in WebAssembly. The table is filled at the first conversion.
static Uint32 rgba_of_pixel[1 << 16];
static int table_filled;

void frame_from_screen(const Uint16 *screen, int screen_w, Uint32 *frame, int x, int y, int w, int h)
{
    if (!table_filled) {
        for (Uint32 p = 0; p < (1u << 16); p++)
            rgba_of_pixel[p] = rgba_of(p);
        table_filled = 1;
    }
    for (int row = y; row < y + h; row++) {
        const Uint16 *from = screen + (size_t)row * (size_t)screen_w + x;
        Uint32 *to = frame + (size_t)row * (size_t)screen_w + x;
        for (int i = 0; i < w; i++)
            to[i] = rgba_of_pixel[from[i]];
    }
}
