// art.h -- the asset tool's pictures, fonts, icon and score table: shared routines
#pragma once

#include <cairo.h>
#include <stddef.h>
#include <stdint.h>

#include <vector>

// The game's transparent colour on keyed pictures and fonts.
#define KEY_R 0
#define KEY_G 255
#define KEY_B 0
#define PALETTE_COLOURS 256
#define KEY_INDEX 255 // keyed images keep their last palette entry for the key

struct Rgb {
    uint8_t r, g, b;
};

// A T8 picture in memory: palette entry n is palette[3n .. 3n + 2] as red, green, blue.
struct T8Image {
    int width = 0;
    int height = 0;
    uint8_t palette[3 * PALETTE_COLOURS] = {};
    std::vector<uint8_t> pixels; // width x height indices, rows top to bottom
};

// files.cpp
int make_dir(const char *path);                     // 0 when it exists afterwards
int file_exists(const char *path);                  // 1 when anything is there
int write_bytes(const char *path, const void *data, size_t size); // 0 or -1 with a message
int make_path(char *out, size_t size, const char *dir, const char *name); // dir + name

// t8_file.cpp
int write_t8(const char *path, const T8Image &image); // 0 or -1 with a message
int read_t8(const char *path, T8Image *image);        // 0 or -1 with a message

// colour.cpp
// The display shows 16-bit RGB565, where every colour with red < 8, green >= 252 and
// blue < 8 becomes the key; this nudges such a colour one step away from it.
Rgb keep_off_key(Rgb c);
int maps_to_key(Rgb c);                  // 1 when the 565 display would take c for the key
Rgb mix(Rgb a, Rgb b, double t);         // a when t is 0, b when t is 1
Rgb rgb_hex(uint32_t rrggbb);
void set_source(cairo_t *cr, Rgb c, double alpha = 1.0);
// A small deterministic generator, so that the art is the same on every run.
uint32_t art_random(uint32_t *state);
double art_random_unit(uint32_t *state); // 0 <= value < 1

// quantise.cpp
// Reduces straight (not premultiplied) RGBA pixels to a T8 picture. With keyed set, pixels
// of alpha 0 become the key and all others count as opaque; the key takes KEY_INDEX and no
// other entry comes near it. fixed colours are kept exactly; dither is 0 (off) to 1 (full).
int quantise_rgba(const uint8_t *rgba, int width, int height, int keyed, const Rgb *fixed,
                  int fixed_count, float dither, T8Image *out);
// The same for a cairo ARGB32 canvas: partly covered pixels are laid over matte (what the
// picture will sit on); with keyed set, only pixels of no coverage at all become the key.
int quantise_canvas(cairo_surface_t *canvas, Rgb matte, int keyed, const Rgb *fixed,
                    int fixed_count, float dither, T8Image *out);

// typeface.cpp
// DejaVu faces opened by file through FreeType, kept for the whole run.
enum Typeface { SANS_BOLD, SANS_CONDENSED_BOLD, SANS_MONO_BOLD, SERIF_BOLD, NUM_TYPEFACES };
cairo_font_face_t *typeface(Typeface which); // NULL with a message when the file is missing
void set_text_style(cairo_t *cr, Typeface which, double size); // face, size, no hinting
void close_typefaces(void);

// font_render.cpp
#define FONT_CELLS 91
#define FONT_FIRST 32
// How a font's glyphs are cut: the typeface, its size, and where they sit in the cell.
struct GlyphStyle {
    Typeface face;
    double size;      // pixels per em
    double stretch;   // horizontal scale of every glyph
    int cell_width, cell_height;
    double baseline;  // row of the baseline within the cell
    double outline;   // width of the dark rim around the ink, 0 for none
    double ink_top;   // ink (rim included) stays within these rows; taller glyphs are
    double ink_bottom; // squeezed toward the baseline
    int big_dot;      // 1 draws '.' as a round dot that a cursor can show
};
// Coverage masks of all 91 cells side by side (width 91 x cell_width): ink and ink + rim.
void render_glyph_masks(const GlyphStyle &style, std::vector<uint8_t> *ink,
                        std::vector<uint8_t> *rim);

// fonts.cpp
int write_fonts(const char *dir); // fonts/menu_a.T8, menu_i.T8, score.T8, bonus.T8, score2.T8

// chip_faces.cpp
#define NUM_FACES 16
// Draws face f (1..16), its symbol centred on (x, y), size pixels across at most.
void draw_face_symbol(cairo_t *cr, int face, double x, double y, double size);
Rgb face_colour(int face);

// chip_sheet.cpp
#define CHIP_WIDTH 64
#define CHIP_HEIGHT 96
#define CHIP_CELLS 17
void draw_chip(cairo_t *cr, int cell, double x, double y); // cell 0 the back, 1..16 faces
void rounded_rect(cairo_t *cr, double x, double y, double w, double h, double r); // a path
int write_chips(const char *dir);                         // gfx/chips.T8

// menu_picture.cpp
// The calm panel under the menu items: one flat colour that the menu fonts' edges blend into.
constexpr Rgb MENU_PANEL = {14, 16, 38};
int write_menu_picture(const char *dir); // gfx/menuback.T8
void draw_menu_backdrop(cairo_t *cr);     // its sky and floor alone, 640 x 480

// bmp_file.cpp
int write_bmp24(const char *path, cairo_surface_t *canvas); // 0 or -1 with a message
// The little-endian fields of BMP and ICO headers.
inline void put_le16(uint8_t *p, unsigned v)
{
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
}
inline void put_le32(uint8_t *p, unsigned v)
{
    put_le16(p, v & 0xffff);
    put_le16(p + 2, v >> 16);
}

// icon.cpp
#define ICON_SIZE 32
#define ICON_MEDALLION_RADIUS 11.5 // in ICON_SIZE units, about the square's centre
void draw_icon(cairo_t *cr);     // the icon in ICON_SIZE units over black; scale for other sizes
cairo_pattern_t *icon_tile_pattern(void); // the tile's blue; the caller destroys it
void draw_icon_medallion(cairo_t *cr);    // the gold medallion and its Q, in ICON_SIZE units
int write_icon(const char *dir); // gfx/icon.bmp, 24-bit uncompressed

// desktop_icons.cpp
// The icon as PNGs for desktop menus, in the sizes they ask for: beside the data directory,
// in dir/../icons/hicolor/NxN/apps/quorbilatrixon.png.
int write_desktop_icons(const char *dir);
cairo_surface_t *draw_desktop_icon(int size); // ARGB32, size x size; the caller destroys it
// Writes the icon as a PNG file and destroys it; says on standard error when it cannot.
int write_icon_png(cairo_surface_t *icon, const char *path);

// web_icons.cpp
// The icon for the web page's manifest and the home screens it is installed to, beside the data
// directory in dir/../icons/web/: icon-192.png and icon-512.png as the desktop icons draw them,
// icon-512-maskable.png and apple-touch-icon.png (180) full bleed, the medallion well inside the
// central circle that a platform's mask keeps.
int write_web_icons(const char *dir);
#define WEB_MASKABLE_SAFE_RADIUS 0.4 // of the size: what every mask keeps of a maskable icon

// windows_icon.cpp
// The icon for the Windows program's resources, in the sizes Windows shows (16, 24, 32, 48 and
// 256): dir/../icons/quorbilatrixon.ico.
int write_windows_icon(const char *dir);

// installer_picture.cpp
// The picture beside the Windows installer's first and last pages, 164 x 314, as a 24-bit BMP:
// dir/../installer/welcome.bmp.
int write_installer_picture(const char *dir);

// score_defaults.cpp -- the record layout is the game's (scores/scores.h); the contact sheet
// reads it with these names
#define SCORE_ROWS 10
#define SCORE_RECORD 15
#ifndef SCORE_FILE_SIZE
#define SCORE_FILE_SIZE (SCORE_ROWS * SCORE_RECORD)
#endif
int write_default_scores(const char *dir); // scores.dat, only when there is none yet
