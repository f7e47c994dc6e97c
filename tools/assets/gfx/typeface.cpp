// typeface.cpp -- DejaVu typefaces opened by file through cairo's FreeType backend
#include "art.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <stdio.h>

// Every glyph image the tool renders (the bitmap fonts, the title's letters, the letter on the
// chip back and the icons) comes from these faces, so those images carry the DejaVu fonts
// licence: the Bitstream Vera terms, with the DejaVu changes in the public domain. The
// package's copyright file says so; the code here is under the game's own licence.
// The build passes the folder of the DejaVu fonts (DEJAVU_DIR, ending in '/').
static const char *const FACE_FILES[NUM_TYPEFACES] = {
    "DejaVuSans-Bold.ttf",
    "DejaVuSansCondensed-Bold.ttf",
    "DejaVuSansMono-Bold.ttf",
    "DejaVuSerif-Bold.ttf",
};

static FT_Library freetype;
static cairo_font_face_t *faces[NUM_TYPEFACES];
static const cairo_user_data_key_t FACE_KEY = {0};

static void done_face(void *face)
{
    FT_Done_Face((FT_Face)face);
}

cairo_font_face_t *typeface(Typeface which)
{
    if (faces[which])
        return faces[which];
    if (!freetype && FT_Init_FreeType(&freetype) != 0) {
        fprintf(stderr, "make_assets: FreeType would not start\n");
        return nullptr;
    }
    char path[512];
    if (make_path(path, sizeof path, DEJAVU_DIR, FACE_FILES[which]) != 0)
        return nullptr;
    FT_Face face;
    if (FT_New_Face(freetype, path, 0, &face) != 0) {
        fprintf(stderr, "make_assets: cannot open the font %s\n", path);
        return nullptr;
    }
    cairo_font_face_t *cf = cairo_ft_font_face_create_for_ft_face(face, 0);
    // cairo may hold the face in its caches after we let go; it frees the FreeType face last
    cairo_font_face_set_user_data(cf, &FACE_KEY, face, done_face);
    faces[which] = cf;
    return cf;
}

void set_text_style(cairo_t *cr, Typeface which, double size)
{
    cairo_set_font_face(cr, typeface(which));
    cairo_set_font_size(cr, size);
    // Outlines as drawn, with no hinting: the same shapes whatever the FreeType settings
    cairo_font_options_t *options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

void close_typefaces(void)
{
    for (int i = 0; i < NUM_TYPEFACES; i++) {
        if (faces[i])
            cairo_font_face_destroy(faces[i]);
        faces[i] = nullptr;
    }
}
