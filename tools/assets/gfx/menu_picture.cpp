// menu_picture.cpp -- the title screen: space, the game's name, and a calm panel for the menu
#include "art.h"

#include <math.h>
#include <string.h>

// Paints the 640 x 480 title screen from back to front and writes it as gfx/menuback.T8. Sky,
// floor, chips, title and panel are drawn in that order, each over what lies behind it, and the
// finished canvas is reduced to a palette by quantise_canvas. draw_menu_backdrop holds just the
// sky and floor, so that the installer picture can use them without the rest. The stars come from
// a fixed seed, so each run places them alike.
#define MENU_W 640
#define MENU_H 480
#define NUM_MENU_STARS 420
// Stars stay above this row and the floor starts at it; the sky's gradient has a stop here too, at
// 396 / 480 = 0.825.
#define HORIZON_Y 396.0

// The panel around the four menu lines (x 166..473, y 200..332), with room to spare
#define PANEL_X 142.0
// The panel spans x 142 to 498 and y 184 to 348, which leaves 24 or more columns and 16 rows
// around the menu lines. The frame takes 4 of these on each side.
#define PANEL_Y 184.0
#define PANEL_W 356.0
#define PANEL_H 164.0
#define PANEL_R 14.0

static const char TITLE[] = "QUORBILATRIXON";

// Paints the whole clip area, but beyond r the gradient continues its last stop, whose alpha is 0,
// so nothing changes there. Both stops share one colour, so only the strength fades.
static void glow(cairo_t *cr, double x, double y, double r, Rgb c, double alpha)
{
    cairo_pattern_t *p = cairo_pattern_create_radial(x, y, 0, x, y, r);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r / 255.0, c.g / 255.0, c.b / 255.0, 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

static void draw_sky(cairo_t *cr)
{
    cairo_pattern_t *p = cairo_pattern_create_linear(0, 0, 0, MENU_H);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.03, 0.02, 0.10);
    cairo_pattern_add_color_stop_rgb(p, 0.55, 0.07, 0.03, 0.15);
    cairo_pattern_add_color_stop_rgb(p, HORIZON_Y / MENU_H, 0.16, 0.04, 0.20);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.02, 0.01, 0.05);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);

    // nebulae: soft overlapping clouds
    glow(cr, 110, 120, 260, rgb_hex(0x7a2aa8), 0.35);
    glow(cr, 560, 90, 220, rgb_hex(0xb02a78), 0.28);
    glow(cr, 540, 330, 240, rgb_hex(0x1a7890), 0.30);
    glow(cr, 90, 380, 200, rgb_hex(0x2a3cb0), 0.30);
    glow(cr, 320, 110, 300, rgb_hex(0x40208a), 0.25);

    // Each star takes five numbers in a fixed order. One more or one fewer call in the loop would
    // move all later stars.
    uint32_t seed = 0x51a7f00d;
    for (int i = 0; i < NUM_MENU_STARS; i++) {
        double x = art_random_unit(&seed) * MENU_W;
        double y = art_random_unit(&seed) * HORIZON_Y;
        // The cube favours small stars: 0.5 gives 0.35 + 0.125 * 1.4 = 0.525, while the largest
        // stay just under 1.75.
        double size = 0.35 + pow(art_random_unit(&seed), 3) * 1.4;
        double bright = 0.35 + art_random_unit(&seed) * 0.65;
        double tint = art_random_unit(&seed);
        Rgb c = tint < 0.2 ? rgb_hex(0xa8c8ff) : tint < 0.3 ? rgb_hex(0xffd8a8) : rgb_hex(0xffffff);
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, size, 0, 2 * M_PI);
        set_source(cr, c, bright);
        cairo_fill(cr);
        // The test is on size, not on bright. It takes a random number above about 0.88, so
        // roughly one star in eight passes.
        if (size > 1.3) { // the brightest few sparkle
            glow(cr, x, y, size * 5, c, 0.35);
            cairo_set_line_width(cr, 0.8);
            set_source(cr, c, 0.5);
            cairo_move_to(cr, x - size * 5, y);
            cairo_line_to(cr, x + size * 5, y);
            cairo_move_to(cr, x, y - size * 5);
            cairo_line_to(cr, x, y + size * 5);
            cairo_stroke(cr);
        }
    }
}

// A glowing grid running to the horizon below the menu
static void draw_floor(cairo_t *cr)
{
    cairo_save(cr);
    // The outer grid lines run far past the picture's sides, and the clip also keeps the strokes
    // from rising above the horizon.
    cairo_rectangle(cr, 0, HORIZON_Y, MENU_W, MENU_H - HORIZON_Y);
    cairo_clip(cr);
    cairo_pattern_t *floor = cairo_pattern_create_linear(0, HORIZON_Y, 0, MENU_H);
    cairo_pattern_add_color_stop_rgb(floor, 0, 0.10, 0.02, 0.16);
    cairo_pattern_add_color_stop_rgb(floor, 1, 0.01, 0.0, 0.03);
    cairo_set_source(cr, floor);
    cairo_paint(cr);
    cairo_pattern_destroy(floor);

    cairo_pattern_t *line = cairo_pattern_create_linear(0, HORIZON_Y, 0, MENU_H);
    cairo_pattern_add_color_stop_rgba(line, 0, 1.0, 0.3, 0.8, 0.15);
    cairo_pattern_add_color_stop_rgba(line, 1, 1.0, 0.35, 0.85, 0.8);
    cairo_set_source(cr, line);
    cairo_set_line_width(cr, 1.2);
    // Spacing grows from 12 at the horizon to 84 at the bottom, so the lines all aim at one
    // vanishing point, 14 rows above the horizon at y = 382.
    for (int i = -16; i <= 16; i++) {
        cairo_move_to(cr, MENU_W / 2.0 + i * 12, HORIZON_Y);
        cairo_line_to(cr, MENU_W / 2.0 + i * 84, MENU_H);
    }
    for (int i = 1; i <= 9; i++) {
        double t = i / 9.0;
        // Squaring t packs the rows near the horizon: the first lies 1 row below it, the second 4,
        // and the ninth on the bottom edge.
        double y = HORIZON_Y + (MENU_H - HORIZON_Y) * t * t;
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, MENU_W, y);
    }
    cairo_stroke(cr);
    cairo_pattern_destroy(line);
    cairo_restore(cr);

    // the horizon line glows
    cairo_pattern_t *h = cairo_pattern_create_linear(0, HORIZON_Y - 10, 0, HORIZON_Y + 10);
    cairo_pattern_add_color_stop_rgba(h, 0, 1.0, 0.4, 0.8, 0);
    cairo_pattern_add_color_stop_rgba(h, 0.5, 1.0, 0.55, 0.9, 0.55);
    cairo_pattern_add_color_stop_rgba(h, 1, 1.0, 0.4, 0.8, 0);
    cairo_set_source(cr, h);
    // Drawn after the restore, as its upper ten rows lie outside the floor's clip.
    cairo_rectangle(cr, 0, HORIZON_Y - 10, MENU_W, 20);
    cairo_fill(cr);
    cairo_pattern_destroy(h);
}

// A few chips drifting beside the panel, tilted, with a shadow
static void draw_drifting_chips(cairo_t *cr)
{
    // x and y give the chip's centre; angle is in radians, clockwise on screen because y points
    // down.
    struct Drift {
        int cell;
        double x, y, angle, scale;
    };
    static const Drift chips[] = {
        {0, 56, 236, -0.24, 0.85},   {5, 92, 318, 0.16, 0.85},
        {6, 580, 232, 0.22, 0.85},   {0, 548, 318, -0.12, 0.85},
    };
    for (const Drift &d : chips) {
        cairo_save(cr);
        cairo_translate(cr, d.x, d.y);
        cairo_rotate(cr, d.angle);
        cairo_scale(cr, d.scale, d.scale);
        // The shadow's offset is in the chip's own tilted and scaled frame, so it turns with the
        // chip. The radius matches CHIP_RADIUS in chip_sheet.cpp.
        rounded_rect(cr, -CHIP_WIDTH / 2.0 + 4, -CHIP_HEIGHT / 2.0 + 6, CHIP_WIDTH, CHIP_HEIGHT, 9);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
        cairo_fill(cr);
        draw_chip(cr, d.cell, -CHIP_WIDTH / 2.0, -CHIP_HEIGHT / 2.0);
        cairo_restore(cr);
    }
}

// The game's name: hot metal letters on a dark extrusion, with a glow behind
static void draw_title(cairo_t *cr)
{
    const double size = 56, spacing = 1.5, baseline = 118;
    set_text_style(cr, SANS_BOLD, size);
    double advance[sizeof TITLE], total = 0;
    // sizeof counts the closing zero, hence i + 1. Letters are measured one by one so that spacing
    // can be added between them.
    for (size_t i = 0; i + 1 < sizeof TITLE; i++) {
        char ch[2] = {TITLE[i], 0};
        cairo_text_extents_t ext;
        cairo_text_extents(cr, ch, &ext);
        advance[i] = ext.x_advance + spacing;
        total += advance[i];
    }
    // No gap follows the last letter; leaving it in would put the title off centre.
    total -= spacing;
    double x = (MENU_W - total) / 2;
    cairo_new_path(cr);
    for (size_t i = 0; i + 1 < sizeof TITLE; i++) {
        char ch[2] = {TITLE[i], 0};
        cairo_move_to(cr, x, baseline);
        cairo_text_path(cr, ch);
        x += advance[i];
    }
    // Stroking and filling use up the path, so each layer below starts from this copy, which is
    // freed after the last one.
    cairo_path_t *path = cairo_copy_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);

    // Eleven strokes, from 40 down to 10 wide. They all overlap close to the letters and add up to
    // about 27 percent there, against 2.8 percent at the outer edge.
    for (double w = 40; w >= 8; w -= 3) { // many faint strokes make a smooth glow
        cairo_new_path(cr);
        cairo_append_path(cr, path);
        cairo_set_line_width(cr, w);
        cairo_set_source_rgba(cr, 1.0, 0.45, 0.15, 0.028);
        cairo_stroke(cr);
    }
    // Deepest first, so that each nearer layer covers the one behind. The copied path is in user
    // coordinates, so the translate moves it down by d.
    for (int d = 7; d >= 1; d--) { // extrusion, darker the deeper
        cairo_save(cr);
        cairo_translate(cr, 0, d);
        cairo_new_path(cr);
        cairo_append_path(cr, path);
        cairo_set_line_width(cr, 5);
        set_source(cr, mix(rgb_hex(0x5a1020), rgb_hex(0x200410), d / 7.0));
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    cairo_set_line_width(cr, 5);
    set_source(cr, rgb_hex(0x2a0618));
    // The gradient fill below covers the inner half of this stroke, which leaves a dark outline
    // 2.5 wide.
    cairo_stroke_preserve(cr);

    double top = baseline - size * 0.73;
    cairo_pattern_t *p = cairo_pattern_create_linear(0, top, 0, baseline);
    cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.99, 0.90);
    // The stops at 0.48 and 0.52 are close together on purpose: the quick change of colour reads
    // as a sharp reflection across the letters.
    cairo_pattern_add_color_stop_rgb(p, 0.48, 1.0, 0.80, 0.30);
    cairo_pattern_add_color_stop_rgb(p, 0.52, 0.95, 0.58, 0.12);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.85, 0.22, 0.10);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_path_destroy(path);

    // subtitle
    const char *sub = "M A T C H   T H E   P A I R S";
    set_text_style(cr, SANS_BOLD, 13);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, sub, &ext);
    cairo_move_to(cr, (MENU_W - ext.width) / 2 - ext.x_bearing, 156);
    set_source(cr, rgb_hex(0x9adcff), 0.9);
    cairo_show_text(cr, sub);
}

static void draw_panel(cairo_t *cr)
{
    // a halo, a bright frame, then the flat inside that the menu fonts expect
    for (int i = 6; i >= 1; i--) {
        // Six shapes, each one unit smaller than the last, build up from 5 percent at the rim to
        // about 26 percent beside the panel.
        rounded_rect(cr, PANEL_X - i, PANEL_Y - i, PANEL_W + 2 * i, PANEL_H + 2 * i, PANEL_R + i);
        cairo_set_source_rgba(cr, 0.35, 0.55, 1.0, 0.05);
        cairo_fill(cr);
    }
    rounded_rect(cr, PANEL_X, PANEL_Y, PANEL_W, PANEL_H, PANEL_R);
    set_source(cr, rgb_hex(0x7c9cff));
    cairo_fill(cr);
    rounded_rect(cr, PANEL_X + 2, PANEL_Y + 2, PANEL_W - 4, PANEL_H - 4, PANEL_R - 2);
    set_source(cr, rgb_hex(0x26306a));
    cairo_fill(cr);
    rounded_rect(cr, PANEL_X + 4, PANEL_Y + 4, PANEL_W - 8, PANEL_H - 8, PANEL_R - 4);
    // The menu fonts in fonts.cpp blend their edges toward MENU_PANEL, so another colour here
    // would show as fringes around the letters.
    set_source(cr, MENU_PANEL);
    cairo_fill(cr);
}

// Draws in 640 x 480 units; a caller wanting another size sets translation and scale first.
void draw_menu_backdrop(cairo_t *cr)
{
    draw_sky(cr);
    draw_floor(cr);
}

int write_menu_picture(const char *dir)
{
    cairo_surface_t *canvas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, MENU_W, MENU_H);
    cairo_t *cr = cairo_create(canvas);
    draw_menu_backdrop(cr);
    draw_drifting_chips(cr);
    draw_title(cr);
    draw_panel(cr);
    cairo_destroy(cr);

    T8Image image;
    char path[512];
    // MENU_PANEL is passed as a list of one colour, the same one draw_panel fills with; change
    // them together.
    int status = quantise_canvas(canvas, Rgb{0, 0, 0}, 0, &MENU_PANEL, 1, 1.0f, &image);
    cairo_surface_destroy(canvas);
    if (status == 0)
        status = make_path(path, sizeof path, dir, "gfx/menuback.T8");
    if (status == 0)
        status = write_t8(path, image);
    return status;
}
