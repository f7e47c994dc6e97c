// gfx.h -- graphics primitives: the T8 image loader and bitmap-font text
#pragma once

#include <SDL.h>
#include <stdio.h>

// A font is one row of 91 glyph cells for the characters 32 (space) to 122 ('z').
#define FONT_FIRST_CHAR 32
#define FONT_GLYPHS 91

// Size of a T8 file's fixed part: 6 skipped bytes, width, height, 256 RGB palette entries.
#define T8_HEADER_SIZE 10
#define T8_PALETTE_SIZE 768
#define T8_PIXELS_OFFSET (T8_HEADER_SIZE + T8_PALETTE_SIZE)

// t8_image.cpp
// Reads a T8 picture from an open file into a new surface in the screen's format; NULL when
// the file is short, has no pixels, or no surface can be made for it.
SDL_Surface *read_t8(FILE *file);
// Loads a T8 picture into a new surface in the screen's format. Any file that cannot be
// read in full ends the program through fatal_exit. Needs the video mode to be set.
SDL_Surface *load_t8(const char *path);
// Makes pure green (0, 255, 0) transparent, mapped in the surface's own format.
void set_green_key(SDL_Surface *surface);

// bitmap_text.cpp
#define TEXT_BUFFER_SIZE 100 // longer texts are cut
int glyph_width(const SDL_Surface *font);
int glyph_height(const SDL_Surface *font);
// printf-style text onto screen, one glyph per character; '^' starts a new line.
void draw_text(SDL_Surface *font, int x, int y, const char *format, ...)
    __attribute__((format(printf, 4, 5)));
