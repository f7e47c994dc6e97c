// installer_picture.cpp -- the Windows installer's side picture: the title screen's sky and floor
// with the game's icon
#include "art.h"

#define PICTURE_W 164
#define PICTURE_H 314
#define PICTURE_ICON 112

int write_installer_picture(const char *dir)
{
    cairo_surface_t *canvas = cairo_image_surface_create(CAIRO_FORMAT_RGB24, PICTURE_W, PICTURE_H);
    cairo_t *cr = cairo_create(canvas);
    // The middle of the title screen, scaled to the picture's height.
    double scale = PICTURE_H / 480.0;
    cairo_save(cr);
    cairo_translate(cr, PICTURE_W / 2.0 - 320 * scale, 0);
    cairo_scale(cr, scale, scale);
    draw_menu_backdrop(cr);
    cairo_restore(cr);
    cairo_surface_t *icon = draw_desktop_icon(PICTURE_ICON);
    cairo_set_source_surface(cr, icon, (PICTURE_W - PICTURE_ICON) / 2, 64);
    cairo_paint(cr);
    cairo_surface_destroy(icon);
    cairo_destroy(cr);

    char folder[512], path[512];
    int status = -1;
    if (make_path(folder, sizeof folder, dir, "../installer") == 0 && make_dir(folder) == 0 &&
        make_path(path, sizeof path, folder, "/welcome.bmp") == 0)
        status = write_bmp24(path, canvas);
    cairo_surface_destroy(canvas);
    return status;
}
