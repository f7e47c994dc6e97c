// chip_faces.cpp -- the sixteen chip symbols: each its own shape and its own colour
#include "art.h"

#include <math.h>

// Shape and colour go together, but the shapes alone must tell the faces apart, so that
// players who confuse colours can play: filled or hollow, round or pointed, one piece or
// several, with no two outlines alike.
enum Shape {
    CIRCLE = 1, SQUARE, TRIANGLE, DIAMOND, STAR, HEART, PLUS, HOURGLASS,
    MOON, RING, BOLT, NOTES, CLUB, CROSS, DROP, CROWN
};

static const uint32_t FACE_COLOURS[NUM_FACES + 1] = {
    0x000000,
    0xe8383a, // circle, red
    0x2f6cf0, // square, blue
    0x3cc45a, // triangle, green
    0xf6dc32, // diamond, yellow
    0xff8c1a, // star, orange
    0xff6eb4, // heart, pink
    0x30dce6, // plus, cyan
    0xe4eaf6, // hourglass, silver
    0xf5ecc0, // moon, cream
    0x1aa596, // ring, teal
    0xb4f03c, // bolt, lime
    0xff7a5c, // notes, coral
    0xc88246, // club, bronze
    0xe02ccc, // cross, magenta
    0x64b4ff, // drop, sky blue
    0x9a5cf0, // crown, royal purple
};

Rgb face_colour(int face)
{
    return rgb_hex(FACE_COLOURS[face >= 1 && face <= NUM_FACES ? face : 0]);
}

static void polygon(cairo_t *cr, const double *xy, int points)
{
    cairo_move_to(cr, xy[0], xy[1]);
    for (int i = 1; i < points; i++)
        cairo_line_to(cr, xy[2 * i], xy[2 * i + 1]);
    cairo_close_path(cr);
}

static void circle(cairo_t *cr, double x, double y, double r)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_close_path(cr);
}

// A bar of half-width w from -len to len, turned by angle: the arms of the plus and cross.
static void cross_path(cairo_t *cr, double angle, double len, double w)
{
    cairo_save(cr);
    cairo_rotate(cr, angle);
    const double xy[] = {-w, -len, w, -len, w, -w, len, -w, len, w, w, w,
                         w, len, -w, len, -w, w, -len, w, -len, -w, -w, -w};
    polygon(cr, xy, 12);
    cairo_restore(cr);
}

// A crescent: the part of one circle that a second, offset circle does not cover.
static void moon_path(cairo_t *cr)
{
    double r1 = 0.9, cx2 = 0.46, cy2 = -0.26, r2 = 0.74;
    double d = hypot(cx2, cy2);
    double a = (r1 * r1 - r2 * r2 + d * d) / (2 * d); // along the centre line to the chord
    double base = atan2(cy2, cx2);
    double half1 = acos(a / r1);       // half the chord's angle seen from the outer centre
    double half2 = acos((d - a) / r2); // and from the inner centre
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, r1, base + half1, base - half1 + 2 * M_PI);
    cairo_arc_negative(cr, cx2, cy2, r2, base + M_PI + half2, base + M_PI - half2);
    cairo_close_path(cr);
}

// The symbol's outline in unit coordinates: centred on 0, within -1..1.
static void symbol_path(cairo_t *cr, int face)
{
    switch (face) {
    case CIRCLE:
        circle(cr, 0, 0, 0.84);
        break;
    case SQUARE: {
        double s = 0.74, r = 0.14;
        cairo_new_sub_path(cr);
        cairo_arc(cr, s - r, -s + r, r, -M_PI / 2, 0);
        cairo_arc(cr, s - r, s - r, r, 0, M_PI / 2);
        cairo_arc(cr, -s + r, s - r, r, M_PI / 2, M_PI);
        cairo_arc(cr, -s + r, -s + r, r, M_PI, 1.5 * M_PI);
        cairo_close_path(cr);
        break;
    }
    case TRIANGLE: {
        const double xy[] = {0, -0.92, 0.96, 0.76, -0.96, 0.76};
        polygon(cr, xy, 3);
        break;
    }
    case DIAMOND: {
        const double xy[] = {0, -1.0, 0.7, 0, 0, 1.0, -0.7, 0};
        polygon(cr, xy, 4);
        break;
    }
    case STAR: {
        double xy[20];
        for (int i = 0; i < 10; i++) {
            double r = (i % 2) ? 0.42 : 1.0, t = -M_PI / 2 + i * M_PI / 5;
            xy[2 * i] = r * cos(t);
            xy[2 * i + 1] = r * sin(t) + 0.1;
        }
        polygon(cr, xy, 10);
        break;
    }
    case HEART:
        cairo_move_to(cr, 0, 0.86);
        cairo_curve_to(cr, -0.35, 0.56, -0.96, 0.16, -0.96, -0.34);
        cairo_arc(cr, -0.48, -0.34, 0.48, M_PI, 2 * M_PI);
        cairo_arc(cr, 0.48, -0.34, 0.48, M_PI, 2 * M_PI);
        cairo_curve_to(cr, 0.96, 0.16, 0.35, 0.56, 0, 0.86);
        cairo_close_path(cr);
        break;
    case PLUS:
        cross_path(cr, 0, 0.9, 0.27);
        break;
    case HOURGLASS: {
        const double xy[] = {-0.72, -0.96, 0.72, -0.96, 0.72, -0.74, 0.54, -0.74, 0.1, 0,
                             0.54, 0.74, 0.72, 0.74, 0.72, 0.96, -0.72, 0.96, -0.72, 0.74,
                             -0.54, 0.74, -0.1, 0, -0.54, -0.74, -0.72, -0.74};
        polygon(cr, xy, 14);
        break;
    }
    case MOON:
        moon_path(cr);
        break;
    case RING:
        circle(cr, 0, 0, 0.86);
        circle(cr, 0, 0, 0.44);
        break;
    case BOLT: {
        const double xy[] = {0.2, -1.0, 0.66, -1.0, 0.16, -0.2, 0.62, -0.2,
                             -0.32, 1.0, -0.04, 0.12, -0.56, 0.12};
        polygon(cr, xy, 7);
        break;
    }
    case NOTES: {
        // two note heads, their stems and a double beam
        const double heads[2][2] = {{-0.5, 0.64}, {0.52, 0.46}};
        for (int i = 0; i < 2; i++) {
            cairo_save(cr);
            cairo_translate(cr, heads[i][0], heads[i][1]);
            cairo_rotate(cr, -0.4);
            cairo_scale(cr, 0.34, 0.25);
            circle(cr, 0, 0, 1);
            cairo_restore(cr);
        }
        const double stem1[] = {-0.3, 0.6, -0.18, 0.6, -0.18, -0.7, -0.3, -0.7};
        const double stem2[] = {0.72, 0.42, 0.84, 0.42, 0.84, -0.88, 0.72, -0.88};
        const double beam1[] = {-0.3, -0.62, 0.84, -0.88, 0.84, -0.64, -0.3, -0.38};
        const double beam2[] = {-0.18, -0.26, 0.72, -0.46, 0.72, -0.3, -0.18, -0.1};
        polygon(cr, stem1, 4);
        polygon(cr, stem2, 4);
        polygon(cr, beam1, 4);
        polygon(cr, beam2, 4);
        break;
    }
    case CLUB: {
        circle(cr, 0, -0.48, 0.38);
        circle(cr, -0.46, 0.1, 0.38);
        circle(cr, 0.46, 0.1, 0.38);
        circle(cr, 0, -0.06, 0.26);
        const double stem[] = {-0.08, 0.0, 0.08, 0.0, 0.3, 0.96, -0.3, 0.96};
        polygon(cr, stem, 4);
        break;
    }
    case CROSS:
        cross_path(cr, M_PI / 4, 1.04, 0.23);
        break;
    case DROP:
        cairo_move_to(cr, 0, -1.0);
        cairo_curve_to(cr, 0.28, -0.52, 0.7, -0.14, 0.7, 0.28);
        cairo_arc(cr, 0, 0.28, 0.7, 0, M_PI);
        cairo_curve_to(cr, -0.7, -0.14, -0.28, -0.52, 0, -1.0);
        cairo_close_path(cr);
        break;
    case CROWN: {
        const double xy[] = {-0.8, 0.8, -0.86, -0.4, -0.42, 0.02, 0, -0.64,
                             0.42, 0.02, 0.86, -0.4, 0.8, 0.8};
        polygon(cr, xy, 7);
        circle(cr, -0.86, -0.5, 0.14);
        circle(cr, 0, -0.76, 0.14);
        circle(cr, 0.86, -0.5, 0.14);
        break;
    }
    }
}

void draw_face_symbol(cairo_t *cr, int face, double x, double y, double size)
{
    Rgb colour = face_colour(face);
    double k = size / 2;
    double rim = fmax(1.0, size * 0.045);

    cairo_save(cr);
    cairo_new_path(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, k, k);
    symbol_path(cr, face);
    cairo_restore(cr);
    cairo_path_t *path = cairo_copy_path(cr);
    cairo_save(cr);
    cairo_set_fill_rule(cr, face == RING ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);

    // A soft shadow below and right, then a dark rim, then the body lit from above
    cairo_save(cr);
    cairo_translate(cr, size * 0.03, size * 0.05);
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
    cairo_set_line_width(cr, rim * 2);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    cairo_restore(cr);

    cairo_new_path(cr);
    cairo_append_path(cr, path);
    set_source(cr, mix(colour, Rgb{0, 0, 0}, 0.72));
    cairo_set_line_width(cr, rim * 2);
    cairo_stroke_preserve(cr);

    cairo_pattern_t *body = cairo_pattern_create_linear(x, y - k, x, y + k);
    Rgb light = mix(colour, Rgb{255, 255, 255}, 0.45), dark = mix(colour, Rgb{0, 0, 0}, 0.32);
    cairo_pattern_add_color_stop_rgb(body, 0, light.r / 255.0, light.g / 255.0, light.b / 255.0);
    cairo_pattern_add_color_stop_rgb(body, 0.45, colour.r / 255.0, colour.g / 255.0,
                                     colour.b / 255.0);
    cairo_pattern_add_color_stop_rgb(body, 1, dark.r / 255.0, dark.g / 255.0, dark.b / 255.0);
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);

    // A gloss on the upper left, kept inside the shape
    cairo_clip(cr);
    cairo_pattern_t *gloss = cairo_pattern_create_radial(x - 0.3 * k, y - 0.5 * k, 0,
                                                         x - 0.3 * k, y - 0.5 * k, 0.8 * k);
    cairo_pattern_add_color_stop_rgba(gloss, 0, 1, 1, 1, 0.55);
    cairo_pattern_add_color_stop_rgba(gloss, 1, 1, 1, 1, 0);
    cairo_set_source(cr, gloss);
    cairo_paint(cr);
    cairo_pattern_destroy(gloss);
    cairo_restore(cr);
    cairo_path_destroy(path);
}
