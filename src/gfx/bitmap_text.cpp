// bitmap_text.cpp -- printf-style text drawn one glyph per character from a font image
#include "gfx/gfx.h"
#include "app/app.h"

#include <stdarg.h>
#include <stdio.h>

int glyph_width(const SDL_Surface *font) { return font->w / FONT_GLYPHS; }
int glyph_height(const SDL_Surface *font) { return font->h; }

void draw_text(SDL_Surface *font, int x, int y, const char *format, ...)
{
    char text[TEXT_BUFFER_SIZE];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args); // a longer text is cut, never overrun
    va_end(args);

    int width = glyph_width(font);
    int height = glyph_height(font);
    SDL_Rect source = {0, 0, (Uint16)width, (Uint16)height};
    int line = 0;
    int column = 0;
    for (const unsigned char *c = (const unsigned char *)text; *c; c++) {
        // '^' breaks the line; its own glyph still lands one column left of the new line.
        if (*c == '^') {
            line++;
            column = -1;
        }
        // Characters outside the font fall outside the image, and SDL's clipping draws
        // nothing for them; they still take a column.
        source.x = (Sint16)((*c - FONT_FIRST_CHAR) * width);
        SDL_Rect destination = {(Sint16)(x + column * width), (Sint16)(y + line * height), 0, 0};
        column++;
        SDL_BlitSurface(font, &source, screen, &destination);
    }
}
