// web_icons.cpp -- the icon in the sizes a web page's manifest and the home screens ask for
#include "art.h"

#include <stdio.h>

// Share of the plain icon's medallion kept on the full-bleed icons: its radius is then 0.29 of
// the size, well inside the 0.4 of the circle every mask keeps, so a round mask still shows blue
// around the gold.
#define FULL_BLEED_MEDALLION 0.8

// The tile's blue over the whole square, no rim and nothing transparent, the medallion smaller
// in the middle. A launcher cuts a maskable icon to its own shape (a circle, a rounded square)
// and shows the transparent corners of the plain icon as black; iOS rounds the corners of its
// touch icon itself.
static cairo_surface_t *draw_full_bleed_icon(int size)
{
    cairo_surface_t *icon = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t *cr = cairo_create(icon);
    cairo_scale(cr, (double)size / ICON_SIZE, (double)size / ICON_SIZE);
    cairo_pattern_t *bg = icon_tile_pattern();
    cairo_set_source(cr, bg);
    cairo_paint(cr);
    cairo_pattern_destroy(bg);
    double c = ICON_SIZE / 2.0;
    cairo_translate(cr, c, c);
    cairo_scale(cr, FULL_BLEED_MEDALLION, FULL_BLEED_MEDALLION);
    cairo_translate(cr, -c, -c);
    draw_icon_medallion(cr);
    cairo_destroy(cr);
    return icon;
}

struct WebIcon {
    const char *name;
    int size;
    int full_bleed;
};

#define NUM_WEB_ICONS 4
static const WebIcon WEB_ICONS[NUM_WEB_ICONS] = {
    {"icon-192.png", 192, 0},
    {"icon-512.png", 512, 0},
    {"icon-512-maskable.png", 512, 1},
    {"apple-touch-icon.png", 180, 1},
};

int write_web_icons(const char *dir)
{
    char icons[512], web[512];
    if (make_path(icons, sizeof icons, dir, "../icons") != 0 || make_dir(icons) != 0 ||
        make_path(web, sizeof web, icons, "/web") != 0 || make_dir(web) != 0)
        return -1;
    for (int i = 0; i < NUM_WEB_ICONS; i++) {
        const WebIcon &w = WEB_ICONS[i];
        char name[64], path[512];
        snprintf(name, sizeof name, "/%s", w.name);
        if (make_path(path, sizeof path, web, name) != 0)
            return -1;
        if (write_icon_png(w.full_bleed ? draw_full_bleed_icon(w.size) : draw_desktop_icon(w.size), path) != 0)
            return -1;
    }
    return 0;
}
