// main.cpp -- make_assets: writes the game's whole data directory
/*
 * make_assets OUTDIR
 *
 * Writes every data file that the game reads, under OUTDIR (created when missing):
 *
 *   gfx/menuback.T8    640 x 480 title screen, 256 colours, no transparent colour
 *   gfx/chips.T8       64 x 1632: the chip back and 16 faces, 64 x 96 each, green key
 *   gfx/icon.bmp       32 x 32 window icon, 24-bit uncompressed BMP
 *   fonts/menu_a.T8    menu, highlighted item   2548 x 28  (91 cells of 28 x 28), green key
 *   fonts/menu_i.T8    menu, other items        2548 x 28, green key
 *   fonts/score.T8     TIME and SCORE line      1820 x 24  (20 x 24), opaque
 *   fonts/bonus.T8     combo celebration        3640 x 40  (40 x 40), green key
 *   fonts/score2.T8    top-ten table, name box  1638 x 24  (18 x 24), green key
 *   sounds/option.wav, touch.wav, match.wav, nomatch.wav, combo.wav   44100 Hz 16-bit
 *   music/ingame.s3m   the round's tune, a Scream Tracker 3 module
 *   scores.dat         the first top-ten table, 150 bytes; written ONLY when missing, so
 *                      that rebuilding never wipes the player's results
 *
 * Beside OUTDIR, for installing the game into a desktop's menu, Windows or a web host (not read by
 * the game):
 *
 *   ../icons/hicolor/NxN/apps/quorbilatrixon.png   the icon as PNG, N = 16, 32, 48, 64, 128, 256
 *   ../icons/quorbilatrixon.ico    the icon for the Windows program: 16, 24, 32, 48 and 256
 *   ../icons/web/icon-192.png, icon-512.png            the icon for the web page's manifest
 *   ../icons/web/icon-512-maskable.png, apple-touch-icon.png (180)   the same full bleed, for
 *                                  home screens that cut it to their own shape
 *   ../installer/welcome.bmp       the Windows installer's picture, 164 x 314
 *
 * T8 is the game's picture format: 6 tag bytes ("T8IMG\0"), width and height as big-endian
 * 16-bit numbers, 256 palette entries of red, green, blue, then one palette index per pixel,
 * rows top to bottom. Fonts are one row of 91 equal cells for the characters 32 to 122.
 * Pure green (0, 255, 0) is the transparent colour where the game sets a key.
 *
 * Everything is drawn from the sources beside this file (cairo, the DejaVu typefaces,
 * libimagequant for the pictures' palettes) and comes out byte for byte the same on every
 * run. The build runs it into build/Data; by hand:  make_assets build/Data
 * Exit status 0 on success, 1 on any failure (with a message on standard error).
 */
#include <stdio.h>
#include <string.h>

#include "audio/audio.h"
#include "gfx/art.h"

int main(int argc, char **argv)
{
    if (argc != 2 || !argv[1][0]) {
        fprintf(stderr, "usage: make_assets OUTDIR\n");
        return 1;
    }
    char dir[400];
    size_t len = strlen(argv[1]);
    if (len + 2 > sizeof dir) {
        fprintf(stderr, "make_assets: folder name too long\n");
        return 1;
    }
    snprintf(dir, sizeof dir, "%s%s", argv[1], argv[1][len - 1] == '/' ? "" : "/");

    char gfx[512];
    int failed = make_dir(dir) != 0;
    failed = failed || make_path(gfx, sizeof gfx, dir, "gfx") != 0 || make_dir(gfx) != 0;
    failed = failed || write_menu_picture(dir) != 0;
    failed = failed || write_chips(dir) != 0;
    failed = failed || write_icon(dir) != 0;
    failed = failed || write_desktop_icons(dir) != 0;
    failed = failed || write_windows_icon(dir) != 0;
    failed = failed || write_web_icons(dir) != 0;
    failed = failed || write_installer_picture(dir) != 0;
    failed = failed || write_fonts(dir) != 0;
    failed = failed || write_sounds(dir) != 0;
    failed = failed || write_music(dir) != 0;
    failed = failed || write_default_scores(dir) != 0;
    close_typefaces();
    if (failed) {
        fprintf(stderr, "make_assets: the data directory in %s is incomplete\n", dir);
        return 1;
    }
    return 0;
}
