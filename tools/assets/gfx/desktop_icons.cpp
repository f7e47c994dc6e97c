// desktop_icons.cpp -- the window icon's design as PNGs in the sizes desktop menus use
#include "art.h"

#include <stdio.h>

#define NUM_DESKTOP_ICONS 6
static const int DESKTOP_ICON_SIZES[NUM_DESKTOP_ICONS] = {16, 32, 48, 64, 128, 256};

// The same drawing as the 32 x 32 window icon, scaled, with its black corners cut away along
// the tile's rounded edge (just inside the gold rim) so that they are transparent.
cairo_surface_t *draw_desktop_icon(int size)
{
    cairo_surface_t *tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t *cr = cairo_create(tile);
    cairo_scale(cr, (double)size / ICON_SIZE, (double)size / ICON_SIZE);
    draw_icon(cr);
    cairo_destroy(cr);

    cairo_surface_t *icon = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cr = cairo_create(icon);
    cairo_set_source_surface(cr, tile, 0, 0);
    cairo_scale(cr, (double)size / ICON_SIZE, (double)size / ICON_SIZE);
    rounded_rect(cr, 0, 0, ICON_SIZE, ICON_SIZE, 6.5);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(tile);
    return icon;
}

int write_icon_png(cairo_surface_t *icon, const char *path)
{
    cairo_status_t status = cairo_surface_write_to_png(icon, path);
    cairo_surface_destroy(icon);
    if (status != CAIRO_STATUS_SUCCESS) {
        fprintf(stderr, "cannot write %s: %s\n", path, cairo_status_to_string(status));
        return -1;
    }
    return 0;
}

int write_desktop_icons(const char *dir)
{
    // icons/hicolor/NxN/apps, the layout of the desktops' icon theme, built folder by folder
    char icons[512], hicolor[512];
    if (make_path(icons, sizeof icons, dir, "../icons") != 0 || make_dir(icons) != 0 ||
        make_path(hicolor, sizeof hicolor, icons, "/hicolor") != 0 || make_dir(hicolor) != 0)
        return -1;
    for (int i = 0; i < NUM_DESKTOP_ICONS; i++) {
        int size = DESKTOP_ICON_SIZES[i];
        char name[32], folder[512], apps[512], path[512];
        snprintf(name, sizeof name, "/%dx%d", size, size);
        if (make_path(folder, sizeof folder, hicolor, name) != 0 || make_dir(folder) != 0 ||
            make_path(apps, sizeof apps, folder, "/apps") != 0 || make_dir(apps) != 0 ||
            make_path(path, sizeof path, apps, "/quorbilatrixon.png") != 0 ||
            write_icon_png(draw_desktop_icon(size), path) != 0)
            return -1;
    }
    return 0;
}
