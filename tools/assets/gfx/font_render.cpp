// font_render.cpp -- cuts the 91 glyph cells of a bitmap font from a DejaVu typeface
#include "art.h"

#include <math.h>
#include <string.h>

#define CELL_MARGIN 1.0 // clear columns at each side, so that neighbours never touch

// Puts glyph c's outline into cr's path, centred in its cell and fitted to the style's rows.
static void glyph_path(cairo_t *cr, const GlyphStyle &style, int c, double cell_x)
{
    double centre = cell_x + style.cell_width / 2.0;
    if (c == '.' && style.big_dot) {
        // A round dot whose rim ends on the baseline row: the name entry's cursor is this
        // glyph, and it must stay inside the name box
        double r = style.size * 0.12;
        cairo_new_sub_path(cr);
        cairo_arc(cr, centre, style.baseline + 1 - style.outline - r, r, 0, 2 * M_PI);
        return;
    }
    char text[2] = {(char)c, 0};
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text, &ext);
    if (ext.width <= 0 || ext.height <= 0)
        return;

    // Ink that does not fit the rows: a little smaller if it must, then moved up (a
    // descender) or down (an accent) just enough; too wide for the cell: narrower
    double above = -ext.y_bearing;             // ink height above the baseline
    double below = ext.y_bearing + ext.height; // ink depth below it
    double up_room = style.baseline - style.outline - style.ink_top;
    double down_room = style.ink_bottom - style.outline - style.baseline;
    double fit = fmin(1.0, (up_room + down_room) / (above + below));
    double shift = 0;
    if (below * fit > down_room)
        shift = down_room - below * fit;
    else if (above * fit > up_room)
        shift = above * fit - up_room;
    double room = style.cell_width - 2 * CELL_MARGIN - 2 * style.outline;
    double sx = style.stretch * fit;
    if (ext.width * sx > room)
        sx = room / ext.width;

    double origin = centre - (ext.x_bearing + ext.width / 2) * sx;
    cairo_save(cr);
    cairo_translate(cr, origin, style.baseline + shift);
    cairo_scale(cr, sx, fit);
    cairo_move_to(cr, 0, 0);
    cairo_text_path(cr, text);
    cairo_restore(cr);
}

static void copy_mask(cairo_surface_t *s, int width, int height, std::vector<uint8_t> *out)
{
    cairo_surface_flush(s);
    const uint8_t *data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    out->assign((size_t)width * height, 0);
    for (int y = 0; y < height; y++)
        memcpy(&(*out)[(size_t)y * width], data + (size_t)y * stride, width);
}

void render_glyph_masks(const GlyphStyle &style, std::vector<uint8_t> *ink,
                        std::vector<uint8_t> *rim)
{
    int width = FONT_CELLS * style.cell_width;
    int height = style.cell_height;
    cairo_surface_t *ink_s = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    cairo_surface_t *rim_s = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    cairo_t *ink_cr = cairo_create(ink_s);
    cairo_t *rim_cr = cairo_create(rim_s);
    set_text_style(ink_cr, style.face, style.size);
    set_text_style(rim_cr, style.face, style.size);
    cairo_set_line_join(rim_cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(rim_cr, 2 * style.outline);

    for (int n = 0; n < FONT_CELLS; n++) {
        int c = FONT_FIRST + n;
        double cell_x = n * style.cell_width;
        cairo_t *crs[2] = {ink_cr, rim_cr};
        for (cairo_t *cr : crs) {
            cairo_save(cr);
            cairo_rectangle(cr, cell_x, 0, style.cell_width, height);
            cairo_clip(cr);
            cairo_new_path(cr);
            glyph_path(cr, style, c, cell_x);
            if (cr == rim_cr && style.outline > 0) {
                cairo_fill_preserve(cr);
                cairo_stroke(cr);
            } else {
                cairo_fill(cr);
            }
            cairo_restore(cr);
        }
    }
    copy_mask(ink_s, width, height, ink);
    copy_mask(rim_s, width, height, rim);
    cairo_destroy(ink_cr);
    cairo_destroy(rim_cr);
    cairo_surface_destroy(ink_s);
    cairo_surface_destroy(rim_s);
}
