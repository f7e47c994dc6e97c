// icon.cpp -- the 32 x 32 window icon: the chip back's golden Q, as a 24-bit BMP
#include "art.h"

#include <math.h>

// The tile's blue, lighter at the top, over the ICON_SIZE square: the icon's own tile and the
// web page's full-bleed icons paint with it.
cairo_pattern_t *icon_tile_pattern(void)
{
    cairo_pattern_t *bg = cairo_pattern_create_linear(0, 0, 0, ICON_SIZE);
    cairo_pattern_add_color_stop_rgb(bg, 0, 0.25, 0.25, 0.70);
    cairo_pattern_add_color_stop_rgb(bg, 1, 0.08, 0.07, 0.30);
    return bg;
}

void draw_icon_medallion(cairo_t *cr)
{
    double c = ICON_SIZE / 2.0;
    cairo_new_sub_path(cr);
    cairo_arc(cr, c, c, ICON_MEDALLION_RADIUS, 0, 2 * M_PI);
    cairo_pattern_t *p = cairo_pattern_create_radial(c - 4, c - 4, 1, c, c, ICON_MEDALLION_RADIUS);
    cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.95, 0.7);
    cairo_pattern_add_color_stop_rgb(p, 0.6, 0.91, 0.72, 0.25);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.62, 0.42, 0.08);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);

    set_text_style(cr, SERIF_BOLD, 18);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, "Q", &ext);
    cairo_move_to(cr, c - ext.x_bearing - ext.width / 2, c - ext.y_bearing - ext.height / 2 - 0.5);
    set_source(cr, rgb_hex(0x2a1a60));
    cairo_show_text(cr, "Q");
}

void draw_icon(cairo_t *cr)
{
    // dark blue tile with a gold rim, and a gold medallion bearing the Q
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    rounded_rect(cr, 0.5, 0.5, ICON_SIZE - 1, ICON_SIZE - 1, 6);
    cairo_pattern_t *bg = icon_tile_pattern();
    cairo_set_source(cr, bg);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(bg);
    set_source(cr, rgb_hex(0xe8c050));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    draw_icon_medallion(cr);
}

int write_icon(const char *dir)
{
    cairo_surface_t *canvas = cairo_image_surface_create(CAIRO_FORMAT_RGB24, ICON_SIZE, ICON_SIZE);
    cairo_t *cr = cairo_create(canvas);
    draw_icon(cr);
    cairo_destroy(cr);
    char path[512];
    int status = make_path(path, sizeof path, dir, "gfx/icon.bmp");
    if (status == 0)
        status = write_bmp24(path, canvas);
    // Released whether or not the path or the write failed.
    cairo_surface_destroy(canvas);
    return status;
}
