// contact_sheet.cpp -- one PNG of every picture and font, as the game shows them and raw
/*
 * make_contact_sheet DATADIR OUT.png      (or: cmake --build build --target contact_sheet)
 *
 * The top half rebuilds the game's screens from the data files alone: the menu (with the
 * highlight moved once, as a player moves it), a round with all sixteen faces, the combo
 * celebration, the top-ten table and the name box. Colours go through the display's 16-bit
 * format and the green key exactly as the game does. Below that, every picture and font
 * at 2x or 3x, with keyed pixels as a grey checkerboard, and the icon at 1x and 8x.
 */
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "png_file.h"

// Two screens side by side fill the width exactly: 14 + 640 + 12 + 640 + 14 = 1320, the 12 being
// the gap that layout puts between them.
#define SHEET_W 1320
#define SCREEN_W 640
#define SCREEN_H 480
#define MARGIN 14
#define LABEL_H 26

// The pixels belong to the cairo surface and go away with it. A null pixels pointer marks the
// measuring pass, in which only height is wanted.
struct Sheet {
    cairo_surface_t *surface;
    uint32_t *pixels;
    int stride; // in pixels
    int height;
};

// load_all fills these once, before the first layout call; the screen functions read them
// directly, so that they can all share one signature in layout's table.
static T8Image menuback, chips, menu_lit, menu_dim, hud, bonus, table;
static uint8_t icon[32 * 32 * 3];
static uint8_t scores[SCORE_FILE_SIZE];

static uint32_t display(Rgb c)
{
    // what a 16-bit RGB565 screen shows for this colour
    int r = c.r >> 3, g = c.g >> 2, b = c.b >> 3;
    // The top bits are repeated in the low ones, so that full intensity stays full: red 255
    // becomes 31, then 248 | 7 = 255. Red 200 becomes 25, then 200 | 6 = 206.
    return 0xff000000u | ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

// Takes a finished ARGB value and clips to the sheet only; keeping a picture within its game
// screen is up to blit.
static void put(Sheet &s, int x, int y, uint32_t argb)
{
    if (x >= 0 && y >= 0 && x < SHEET_W && y < s.height)
        s.pixels[(size_t)y * s.stride + x] = argb;
}

static void fill(Sheet &s, int x, int y, int w, int h, Rgb c)
{
    for (int j = 0; j < h; j++)
        for (int i = 0; i < w; i++)
            put(s, x + i, y + j, display(c));
}

// SDL_BlitSurface of a rectangle of a T8 picture, through the green key when keyed;
// the screen at (ox, oy) of the sheet, clipped to 640 x 480
static void blit(Sheet &s, const T8Image &img, int sx, int sy, int w, int h, int ox, int oy,
                 int dx, int dy, int keyed)
{
    for (int j = 0; j < h; j++)
        for (int i = 0; i < w; i++) {
            int px = sx + i, py = sy + j, tx = dx + i, ty = dy + j;
            // Source and target are both checked for each pixel, so a rectangle may hang over any
            // edge of the picture or the screen and just loses the part outside.
            if (px < 0 || py < 0 || px >= img.width || py >= img.height || tx < 0 || ty < 0 ||
                tx >= SCREEN_W || ty >= SCREEN_H)
                continue;
            const uint8_t *p = &img.palette[3 * img.pixels[(size_t)py * img.width + px]];
            Rgb c{p[0], p[1], p[2]};
            // The key is tested on the palette colour itself, before display() rounds it. A keyed
            // pixel leaves whatever was drawn there earlier.
            if (keyed && maps_to_key(c))
                continue;
            put(s, ox + tx, oy + ty, display(c));
        }
}

// The game's draw_text: one cell per character, '^' breaks the line (and shows its glyph)
static void text(Sheet &s, const T8Image &font, int keyed, int ox, int oy, int x, int y,
                 const char *str)
{
    int gw = font.width / FONT_CELLS, gh = font.height, line = 0, column = 0;
    for (const unsigned char *c = (const unsigned char *)str; *c; c++) {
        // The column goes to -1 and the glyph is still drawn, so the '^' itself lands one cell
        // left of x on the new line, and the increment below brings the next character back to x.
        if (*c == '^') {
            line++;
            column = -1;
        }
        // The character code picks the cell: with the first cell at 32 and 18-pixel cells, 'A'
        // (65) starts at 33 * 18 = 594. A character outside the font falls outside the picture, so
        // blit draws nothing, but the column still moves on.
        blit(s, font, (*c - FONT_FIRST) * gw, 0, gw, gh, ox, oy, x + column * gw,
             y + line * gh, keyed);
        column++;
    }
}

static void label(cairo_t *cr, double x, double y, const char *str)
{
    set_text_style(cr, SANS_BOLD, 14);
    cairo_set_source_rgb(cr, 0.85, 0.88, 0.95);
    // cairo places text by its baseline, hence the 17 pixels down from the top of the label strip.
    cairo_move_to(cr, x, y + 17);
    cairo_show_text(cr, str);
}

// The round's background: stars and the four colour bars at fixed heights
static void play_field(Sheet &s, int ox, int oy, uint32_t seed)
{
    fill(s, ox, oy, SCREEN_W, SCREEN_H, Rgb{0, 0, 0});
    for (int i = 0; i < 256; i++) {
        int x = (int)(art_random_unit(&seed) * SCREEN_W), y = (int)(art_random_unit(&seed) * SCREEN_H);
        // Four greys in turn, 60, 120, 180 and 240, while the size alternates between one and two
        // pixels.
        uint8_t v = (uint8_t)(60 + (i % 4) * 60);
        fill(s, ox + x, oy + y, 1 + i % 2, 1 + i % 2, Rgb{v, v, v});
    }
    const Rgb base[4] = {{50, 0, 0}, {0, 50, 0}, {0, 0, 50}, {10, 10, 10}};
    const int top[4] = {60, 170, 262, 340};
    for (int b = 0; b < 4; b++)
        for (int d = 0; d <= 18; d++) {
            // Brightness rises to the middle row of the 19 and falls again: k is 1 at d = 0, 10 at
            // d = 9 and 1 at d = 18.
            int k = (d < 18 - d ? d : 18 - d) + 1;
            // The cap matters near the middle: the first bar's red would reach 50 + 250 = 300,
            // which would wrap to 44 in a byte.
            Rgb c{(uint8_t)fmin(255, base[b].r + 25 * k), (uint8_t)fmin(255, base[b].g + 25 * k),
                  (uint8_t)fmin(255, base[b].b + 25 * k)};
            fill(s, ox, oy + top[b] + d, SCREEN_W, 1, c);
        }
}

// A face number is a row in the chips picture, which is one column of chips: 0 is the back, 1 to
// 16 are the faces.
static void board(Sheet &s, int ox, int oy, const int faces[4][8])
{
    for (int row = 0; row < 4; row++)
        for (int col = 0; col < 8; col++)
            blit(s, chips, 0, CHIP_HEIGHT * faces[row][col], CHIP_WIDTH, CHIP_HEIGHT, ox, oy,
                 72 * col + 36, 104 * row + 8, 1);
}

static void hud_line(Sheet &s, int ox, int oy, const char *time, const char *score)
{
    // Drawn without the key, so each cell, background included, covers what lies under it.
    text(s, hud, 0, ox, oy, 10, 452, time);
    text(s, hud, 0, ox, oy, 300, 452, score);
}

static void menu_screen(Sheet &s, int ox, int oy)
{
    // All four are padded to eleven characters, so every item covers the same columns from one
    // starting x.
    static const char *items[4] = {"    PLAY   ", "SCREEN MODE", "   SCORES  ", "    EXIT   "};
    blit(s, menuback, 0, 0, SCREEN_W, SCREEN_H, ox, oy, 0, 0, 0);
    // PLAY lit at entry, then the mouse moves to SCREEN MODE: each line is drawn again
    for (int selected = 1; selected <= 2; selected++)
        for (int i = 0; i < 4; i++)
            text(s, i + 1 == selected ? menu_lit : menu_dim, 1, ox, oy, 166, 200 + 35 * i,
                 items[i]);
}

// Rows of the board from top to bottom; each of the sixteen faces appears at least once, and the
// second 4 makes a matching pair.
static const int ROUND_FACES[4][8] = {
    {1, 2, 3, 4, 5, 6, 7, 8},
    {0, 0, 0, 0, 0, 0, 0, 0},
    {9, 10, 11, 12, 13, 14, 15, 16},
    {0, 0, 0, 4, 0, 0, 0, 0},
};

static void round_screen(Sheet &s, int ox, int oy)
{
    play_field(s, ox, oy, 1234);
    board(s, ox, oy, ROUND_FACES);
    hud_line(s, ox, oy, "TIME: 4:07", "SCORE: 3760");
}

static void celebration_screen(Sheet &s, int ox, int oy)
{
    play_field(s, ox, oy, 777);
    board(s, ox, oy, ROUND_FACES);
    hud_line(s, ox, oy, "TIME: 10:00", "SCORE: 1390");
    // A seed of its own, so the sparks don't depend on how many numbers the star field has used.
    uint32_t seed = 99;
    for (int i = 0; i < 600; i++) { // the particle burst's white sparks
        int x = 208 + (int)(art_random_unit(&seed) * 320), y = 170 + (int)(art_random_unit(&seed) * 140);
        fill(s, ox + x, oy + y, 2, 2, Rgb{255, 255, 255});
    }
    // Half a cell: a font of 91 cells is 182 half cells wide, so 3640 / 182 = 20. It centres the
    // nine letters of the upper line over the eight characters of the lower one.
    int shift = -(bonus.width / 182);
    text(s, bonus, 1, ox, oy, 208 + shift, 200, "EXCELLENT");
    text(s, bonus, 1, ox, oy, 208, 240, "4X Combo");
}

static void top_ten_screen(Sheet &s, int ox, int oy)
{
    float r = 50, g = 130, b = 180;
    for (int y = 0; y < SCREEN_H; y++) {
        fill(s, ox, oy + y, SCREEN_W, 1, Rgb{(uint8_t)(int)r, (uint8_t)(int)g, (uint8_t)(int)b});
        r = (float)(r - 0.33);
        g -= 0.25f;
        b -= 0.5f;
        // Without the clamp a negative value would wrap to a bright byte. Red runs out after about
        // 152 rows and blue at row 360; green is still above 0 at the bottom.
        r = r < 0 ? 0 : r;
        g = g < 0 ? 0 : g;
        b = b < 0 ? 0 : b;
    }
    text(s, table, 1, ox, oy, 20, 25, "   QUORBILATRIXON     TOP TEN    ");
    text(s, table, 1, ox, oy, 20, 55, "NAME           TIME        SCORE ");
    text(s, table, 1, ox, oy, 20, 75, "---------------------------------");
    text(s, table, 1, ox, oy, 20, 400, "---------------------------------");
    text(s, table, 1, ox, oy, 20, 425, "    PRESS RIGHT MOUSE BUTTON     ");
    text(s, table, 1, ox, oy, 20, 450, "            TO RETURN            ");
    for (int i = 0; i < SCORE_ROWS; i++) {
        // A record is ten name bytes, the time in seconds as two bytes and the score as three,
        // high byte first.
        const uint8_t *rec = scores + SCORE_RECORD * i;
        char name[11], buf[32];
        memcpy(name, rec, 10);
        // A name may use all ten bytes with no zero after it; a shorter one ends at its own zero.
        name[10] = 0;
        int time = rec[10] * 256 + rec[11], score = (rec[12] << 16) | (rec[13] << 8) | rec[14];
        int y = 100 + 25 * i;
        text(s, table, 1, ox, oy, 5, y, name);
        // The second format supplies the leading zero: 247 seconds gives 4 and 7, shown as 4:07.
        snprintf(buf, sizeof buf, time % 60 > 9 ? "%d:%d" : "%d:0%d", time / 60, time % 60);
        text(s, table, 1, ox, oy, 290, y, buf);
        snprintf(buf, sizeof buf, "%d", score);
        text(s, table, 1, ox, oy, 510, y, buf);
    }
}

static void name_entry_screen(Sheet &s, int ox, int oy)
{
    round_screen(s, ox, oy);
    // The black box is inset by 3 pixels on each side, which leaves the white one showing as a
    // frame.
    fill(s, ox + 175, oy + 220, 290, 52, Rgb{255, 255, 255});
    fill(s, ox + 178, oy + 223, 284, 46, Rgb{0, 0, 0});
    text(s, table, 1, ox, oy, 188, 228, "ENTER YOUR NAME");
    text(s, table, 1, ox, oy, 229 + 16 * 6, 252, ".");
    text(s, table, 1, ox, oy, 229, 247, "QUORB.....");
}

// A picture or font enlarged, cells wrapped into rows, the key as a grey checkerboard
static int raw_view(Sheet &s, int x0, int y0, const T8Image &img, int cell_w, int cell_h,
                    int scale, int keyed)
{
    int cells = img.width / cell_w * (img.height / cell_h);
    // Cells are 2 pixels apart, and the last in a row needs no gap, hence the + 2 on the width. A
    // 28-pixel cell at 2x takes 58, so 1294 / 58 = 22 fit in a row.
    int per_row = (SHEET_W - 2 * MARGIN + 2) / (cell_w * scale + 2);
    // Only the drawing depends on the pixels; the height below is worked out the same way in both
    // passes.
    if (s.pixels) {
        for (int n = 0; n < cells; n++) {
            int across = img.width / cell_w;
            int cx = (n % across) * cell_w, cy = (n / across) * cell_h;
            int bx = x0 + (n % per_row) * (cell_w * scale + 2);
            int by = y0 + (n / per_row) * (cell_h * scale + 2);
            for (int j = 0; j < cell_h * scale; j++)
                for (int i = 0; i < cell_w * scale; i++) {
                    const uint8_t *p =
                        &img.palette[3 * img.pixels[(size_t)(cy + j / scale) * img.width +
                                                    cx + i / scale]];
                    Rgb c{p[0], p[1], p[2]};
                    uint32_t out = display(c);
                    // The squares are 4 sheet pixels wide at any scale, and the pattern starts
                    // afresh in each cell.
                    if (keyed && maps_to_key(c))
                        out = ((i / 4 + j / 4) % 2) ? 0xff505058u : 0xff38383eu;
                    put(s, bx + i, by + j, out);
                }
        }
    }
    // Rounded up so that a part-filled row counts: 91 cells at 22 per row need 5 rows.
    int rows = (cells + per_row - 1) / per_row;
    return rows * (cell_h * scale + 2);
}

static int load_all(const char *dir)
{
    struct Item {
        const char *name;
        T8Image *image;
    } items[] = {{"gfx/menuback.T8", &menuback}, {"gfx/chips.T8", &chips},
                 {"fonts/menu_a.T8", &menu_lit}, {"fonts/menu_i.T8", &menu_dim},
                 {"fonts/score.T8", &hud},       {"fonts/bonus.T8", &bonus},
                 {"fonts/score2.T8", &table}};
    char path[512];
    for (const Item &it : items)
        if (make_path(path, sizeof path, dir, it.name) != 0 || read_t8(path, it.image) != 0)
            return -1;
    FILE *f;
    if (make_path(path, sizeof path, dir, "gfx/icon.bmp") != 0 || !(f = fopen(path, "rb")))
        return -1;
    uint8_t head[54];
    // Byte 28 is the BMP's bits per pixel and bytes 10 and 11 the low half of the offset to its
    // pixels. Rows of 32 * 3 = 96 bytes are a multiple of 4, so they have no padding and one read
    // takes them all.
    int ok = fread(head, 1, 54, f) == 54 && head[28] == 24 &&
             fseek(f, head[10] | head[11] << 8, SEEK_SET) == 0 &&
             fread(icon, 1, sizeof icon, f) == sizeof icon;
    fclose(f);
    if (make_path(path, sizeof path, dir, "scores.dat") != 0 || !(f = fopen(path, "rb")))
        return -1;
    ok = ok && fread(scores, 1, sizeof scores, f) == sizeof scores;
    fclose(f);
    return ok ? 0 : -1;
}

// Lays the sheet out; with no pixels yet it only measures the height
static int layout(Sheet &s, cairo_t *cr)
{
    int y = MARGIN;
    struct Screen {
        const char *title;
        void (*draw)(Sheet &, int, int);
    } screens[] = {{"Menu (highlight moved from PLAY to SCREEN MODE)", menu_screen},
                   {"Round: all sixteen faces, backs, HUD line", round_screen},
                   {"Combo celebration over particles", celebration_screen},
                   {"Top-ten table (scores.dat as written)", top_ten_screen},
                   {"Name entry box", name_entry_screen}};
    for (int i = 0; i < 5; i++) {
        int x = MARGIN + (i % 2) * (SCREEN_W + 12);
        if (cr) {
            label(cr, x, y, screens[i].title);
            screens[i].draw(s, x, y + LABEL_H);
        }
        // Two screens share a row, so y moves on after the right-hand one, and after the fifth,
        // which has no partner.
        if (i % 2 == 1 || i == 4)
            y += LABEL_H + SCREEN_H + MARGIN;
    }
    if (cr) {
        // y has already passed the last row, so this steps back up into the empty place beside the
        // fifth screen.
        label(cr, MARGIN + SCREEN_W + 12, y - SCREEN_H - MARGIN, "Window icon, 1x and 8x");
        int ix = MARGIN + SCREEN_W + 12, iy = y - SCREEN_H - MARGIN + LABEL_H;
        for (int j = 0; j < 32; j++)
            for (int i = 0; i < 32; i++) {
                // BMP rows run bottom to top and its bytes are blue, green, red. The icon is shown
                // in its full colours, not through display().
                const uint8_t *p = &icon[((31 - j) * 32 + i) * 3];
                uint32_t c = 0xff000000u | p[2] << 16 | p[1] << 8 | p[0];
                put(s, ix + i, iy + j, c);
                // k walks the 8 x 8 block of one enlarged pixel: the remainder is the column, the
                // quotient the row.
                for (int k = 0; k < 64; k++)
                    put(s, ix + 48 + i * 8 + k % 8, iy + j * 8 + k / 8, c);
            }
    }
    // The cell sizes come from the loaded pictures, so load_all must have succeeded before even
    // the measuring pass.
    struct Raw {
        const char *title;
        const T8Image *img;
        int cell_w, cell_h, scale, keyed;
    } raws[] = {
        {"chips.T8 (2x)", &chips, CHIP_WIDTH, CHIP_HEIGHT, 2, 1},
        {"menu_a.T8 (2x)", &menu_lit, menu_lit.width / FONT_CELLS, menu_lit.height, 2, 1},
        {"menu_i.T8 (2x)", &menu_dim, menu_dim.width / FONT_CELLS, menu_dim.height, 2, 1},
        {"score.T8 (3x)", &hud, hud.width / FONT_CELLS, hud.height, 3, 0},
        {"bonus.T8 (2x)", &bonus, bonus.width / FONT_CELLS, bonus.height, 2, 1},
        {"score2.T8 (3x)", &table, table.width / FONT_CELLS, table.height, 3, 1},
    };
    for (const Raw &r : raws) {
        if (cr)
            label(cr, MARGIN, y, r.title);
        y += LABEL_H;
        // y must advance alike with and without cr, or the height measured first would not fit
        // what is drawn later.
        y += raw_view(s, MARGIN, y, *r.img, r.cell_w, r.cell_h, r.scale, r.keyed) + MARGIN;
    }
    return y;
}

int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: make_contact_sheet DATADIR OUT.png\n");
        return 1;
    }
    char dir[400];
    snprintf(dir, sizeof dir, "%s/", argv[1]);
    if (load_all(dir) != 0) {
        fprintf(stderr, "make_contact_sheet: the data directory %s is incomplete\n", argv[1]);
        return 1;
    }
    Sheet s{};
    // First pass, with null pixels and no cairo context: it returns the height that the surface
    // needs.
    s.height = layout(s, nullptr);
    s.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, SHEET_W, s.height);
    s.pixels = (uint32_t *)cairo_image_surface_get_data(s.surface);
    // cairo gives the stride in bytes; put counts in 32-bit pixels.
    s.stride = cairo_image_surface_get_stride(s.surface) / 4;
    cairo_t *cr = cairo_create(s.surface);
    cairo_set_source_rgb(cr, 0.16, 0.17, 0.2);
    cairo_paint(cr);
    // cairo must finish its own drawing before the pixels are written directly, and be told
    // afterwards that they changed.
    cairo_surface_flush(s.surface);
    layout(s, cr);
    cairo_surface_mark_dirty(s.surface);
    cairo_destroy(cr);
    int status = cairo_surface_write_to_png(s.surface, argv[2]) == CAIRO_STATUS_SUCCESS ? 0 : 1;
    cairo_surface_destroy(s.surface);
    close_typefaces();
    if (status)
        fprintf(stderr, "make_contact_sheet: cannot write %s\n", argv[2]);
    return status;
}
