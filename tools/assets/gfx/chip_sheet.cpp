// chip_sheet.cpp -- the chip sheet: the back and sixteen faces, 64 x 96 each, stacked
#include "art.h"

#include <math.h>
#include <stdio.h>

// Draws the chip cells with cairo and writes them as one palette picture, gfx/chips.T8.
// write_chips makes a canvas one chip wide and CHIP_CELLS chips tall, has draw_chip paint each
// cell, and passes the result through quantise_canvas to write_t8. Cell 0 is the back and the rest
// are faces, so a cell's number is also its row in the sheet. rounded_rect and draw_chip serve
// other pictures too, so they work from the coordinates given and not from the sheet's layout.
#define CHIP_RADIUS 9.0

// Only adds to the path; the caller fills, strokes or clips it. cairo joins each arc to the one
// before with a straight line, which is how the sides appear. r must not exceed half the shorter
// side, or the arcs overlap.
void rounded_rect(cairo_t *cr, double x, double y, double w, double h, double r)
{
    // Without this, a current point left by earlier drawing would be joined to the first arc by a
    // stray line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

// Fills and uses up the current path. y0 and y1 are in the same coordinates as the shape, not
// relative to it.
static void vertical_fill(cairo_t *cr, double y0, double y1, Rgb top, Rgb bottom)
{
    cairo_pattern_t *p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r / 255.0, top.g / 255.0, top.b / 255.0);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r / 255.0, bottom.g / 255.0, bottom.b / 255.0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// The back: deep blue with a golden lattice and a Q medallion, so that a face-down chip is
// never mistaken for an open one.
static void draw_back(cairo_t *cr, double x, double y)
{
    rounded_rect(cr, x, y, CHIP_WIDTH, CHIP_HEIGHT, CHIP_RADIUS);
    vertical_fill(cr, y, y + CHIP_HEIGHT, rgb_hex(0x3a3aa8), rgb_hex(0x15124e));

    cairo_save(cr);
    rounded_rect(cr, x + 5, y + 5, CHIP_WIDTH - 10, CHIP_HEIGHT - 10, CHIP_RADIUS - 4);
    cairo_clip(cr);
    cairo_set_line_width(cr, 1.0);
    set_source(cr, rgb_hex(0x8c7cf0), 0.35);
    // Each line falls at 45 degrees, as far across as down. With d = -96 it ends exactly at the
    // bottom left corner, and with d = 96 it starts beyond the right edge, so the lattice covers
    // the chip.
    for (int i = -8; i <= 8; i++) {
        double d = i * 12.0;
        cairo_move_to(cr, x + d, y);
        cairo_line_to(cr, x + d + CHIP_HEIGHT, y + CHIP_HEIGHT);
        cairo_move_to(cr, x + CHIP_WIDTH - d, y);
        cairo_line_to(cr, x + CHIP_WIDTH - d - CHIP_HEIGHT, y + CHIP_HEIGHT);
    }
    // One stroke for the whole lattice, so the 0.35 alpha does not add up where lines cross.
    cairo_stroke(cr);
    cairo_restore(cr);

    // golden frame, inner line and medallion
    cairo_set_line_width(cr, 2.0);
    rounded_rect(cr, x + 2, y + 2, CHIP_WIDTH - 4, CHIP_HEIGHT - 4, CHIP_RADIUS - 1.5);
    set_source(cr, rgb_hex(0xe8c050));
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1.0);
    // The half-pixel inset puts a 1 wide line on exactly one pixel column, 5 to 6, which keeps it
    // crisp in the unscaled sheet.
    rounded_rect(cr, x + 5.5, y + 5.5, CHIP_WIDTH - 11, CHIP_HEIGHT - 11, CHIP_RADIUS - 4);
    set_source(cr, rgb_hex(0xe8c050), 0.6);
    cairo_stroke(cr);

    double cx = x + CHIP_WIDTH / 2.0, cy = y + CHIP_HEIGHT / 2.0;
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, 17, 0, 2 * M_PI);
    cairo_pattern_t *p = cairo_pattern_create_radial(cx - 5, cy - 6, 1, cx, cy, 17);
    cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.95, 0.7);
    cairo_pattern_add_color_stop_rgb(p, 0.6, 0.91, 0.72, 0.25);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.62, 0.42, 0.08);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    set_source(cr, rgb_hex(0x3a2406));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);

    set_text_style(cr, SERIF_BOLD, 25);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, "Q", &ext);
    // Centres the ink, not the advance box: the bearings lead from the text origin to the ink's
    // top left corner.
    cairo_move_to(cr, cx - ext.x_bearing - ext.width / 2, cy - ext.y_bearing - ext.height / 2 - 1);
    set_source(cr, rgb_hex(0x2a1a60));
    cairo_show_text(cr, "Q");
}

// A face: a dark slate card with a silver rim, the symbol large in the middle and small in
// two corners, like a playing card.
static void draw_face(cairo_t *cr, int face, double x, double y)
{
    rounded_rect(cr, x, y, CHIP_WIDTH, CHIP_HEIGHT, CHIP_RADIUS);
    vertical_fill(cr, y, y + CHIP_HEIGHT, rgb_hex(0x4a5270), rgb_hex(0x1a1c2c));
    cairo_set_line_width(cr, 2.0);
    rounded_rect(cr, x + 1, y + 1, CHIP_WIDTH - 2, CHIP_HEIGHT - 2, CHIP_RADIUS - 0.5);
    set_source(cr, rgb_hex(0xb4bcd8));
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1.0);
    rounded_rect(cr, x + 3.5, y + 3.5, CHIP_WIDTH - 7, CHIP_HEIGHT - 7, CHIP_RADIUS - 3);
    set_source(cr, rgb_hex(0x0c0d16), 0.7);
    cairo_stroke(cr);

    draw_face_symbol(cr, face, x + CHIP_WIDTH / 2.0, y + CHIP_HEIGHT / 2.0 + 1, 46);
    draw_face_symbol(cr, face, x + 12, y + 13, 13);
    draw_face_symbol(cr, face, x + CHIP_WIDTH - 12, y + CHIP_HEIGHT - 13, 13);
}

void draw_chip(cairo_t *cr, int cell, double x, double y)
{
    // Keeps line width, colour and font from leaking into the next cell or the caller's drawing.
    cairo_save(cr);
    if (cell == 0)
        draw_back(cr, x, y);
    else
        draw_face(cr, cell, x, y);
    cairo_restore(cr);
}

int write_chips(const char *dir)
{
    cairo_surface_t *canvas =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, CHIP_WIDTH, CHIP_HEIGHT * CHIP_CELLS);
    cairo_t *cr = cairo_create(canvas);
    // Cell 3, for example, starts at y = 3 * 96 = 288.
    for (int cell = 0; cell < CHIP_CELLS; cell++)
        draw_chip(cr, cell, 0, cell * CHIP_HEIGHT);
    cairo_destroy(cr);

    // Chips lie on the black play field: their rounded edges fade into black
    T8Image image;
    char path[512];
    int status = quantise_canvas(canvas, Rgb{0, 0, 0}, 1, nullptr, 0, 0.6f, &image);
    cairo_surface_destroy(canvas);
    if (status == 0)
        status = make_path(path, sizeof path, dir, "gfx/chips.T8");
    if (status == 0)
        status = write_t8(path, image);
    return status;
}
