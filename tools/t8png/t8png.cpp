// t8png.cpp -- converts the game's T8 pictures to PNG and back
/*
 * t8png IN.T8 OUT.png     a palette PNG with the picture's own 256 colours and indices
 * t8png IN.png OUT.T8     a palette PNG keeps its indices and colours exactly; any other PNG
 *                         is reduced to 256 colours with libimagequant (dithered), and its
 *                         transparent pixels (alpha below 128) and pure green pixels become
 *                         the key colour, pure green (0, 255, 0), in the last palette entry
 *
 * The direction follows the input's name (".T8" or ".png", any case), so that anyone can
 * look at, edit and replace a picture or a font of the data directory.
 */
#include <stdio.h>
#include <string.h>
#include <strings.h>

#include "png_file.h"

static int ends_with(const char *s, const char *tail)
{
    size_t n = strlen(s), m = strlen(tail);
    return n >= m && strcasecmp(s + n - m, tail) == 0;
}

static int png_to_t8(const char *in, const char *out)
{
    int w, h, indexed;
    T8Image image;
    std::vector<uint8_t> rgba;
    if (read_png(in, &w, &h, &indexed, &image, &rgba) != 0)
        return -1;
    if (w > 65535 || h > 65535) {
        fprintf(stderr, "t8png: %s is too large for a T8 picture\n", in);
        return -1;
    }
    if (!indexed) {
        int keyed = 0;
        for (size_t i = 0; i < rgba.size(); i += 4) {
            uint8_t *p = &rgba[i];
            if (p[3] < 128 || (p[0] == KEY_R && p[1] == KEY_G && p[2] == KEY_B)) {
                p[3] = 0;
                keyed = 1;
            } else {
                p[3] = 255;
            }
        }
        if (quantise_rgba(rgba.data(), w, h, keyed, nullptr, 0, 1.0f, &image) != 0)
            return -1;
    }
    return write_t8(out, image);
}

int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: t8png IN.T8 OUT.png | t8png IN.png OUT.T8\n");
        return 1;
    }
    int status;
    if (ends_with(argv[1], ".t8") && ends_with(argv[2], ".png")) {
        T8Image image;
        status = read_t8(argv[1], &image);
        if (status == 0)
            status = write_png_t8(argv[2], image);
    } else if (ends_with(argv[1], ".png") && ends_with(argv[2], ".t8")) {
        status = png_to_t8(argv[1], argv[2]);
    } else {
        fprintf(stderr, "t8png: give a .T8 and a .png file, in either order\n");
        return 1;
    }
    return status == 0 ? 0 : 1;
}
