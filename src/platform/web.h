// web.h -- what the web page's own files share: SDL's video and sound drivers, the page's input and clock
#pragma once

#include <SDL.h>

// ---- web_driver.cpp: a driver's device for SDL and its private data, both zeroed, or neither
// (SDL's out-of-memory error set); freed together.
int web_device_alloc(void **device, size_t device_size, void **hidden, size_t hidden_size);
void web_device_free(void *device, void *hidden);

// ---- web_frame.cpp: the screen's 16-bit pixels as the canvas's RGBA
// Converts the area x, y, w, h of a 5-6-5 screen `screen_w` pixels wide into the same area of
// `frame`, an RGBA picture of the same width (bytes R, G, B, A in memory, alpha opaque). Each
// colour's bits are repeated into the low bits, as a display widens them: 0xffff is white.
void frame_from_screen(const Uint16 *screen, int screen_w, Uint32 *frame, int x, int y, int w, int h);

// ---- web_keys.cpp: a browser's key code (KeyboardEvent.keyCode) as SDL 1.2's key symbol
// SDLK_UNKNOWN for a code SDL 1.2 has no symbol of.
SDLKey key_from_dom(int key_code);

// ---- web_events.cpp: the page's mouse, touch, keyboard and focus, into SDL's event queue
void web_input_install(void); // the video driver's start: the page's listeners
void web_input_pump(void);    // the video driver's event pump: what the page queued, into SDL's queue
