// board_read.cpp -- what the chips show, and the TIME and SCORE line under the board
#include "driver.h"

#include <string.h>

// Faces of one kind differ only where the rounded corners let the background through
// (48 pixels); faces of two kinds differ in well over a thousand.
enum { SAME_FACE_LIMIT = 200 };

// The back is the sheet's first cell; the chip shows it when nearly all of its drawn pixels are
// there (a stray particle or star may cover a few).
int chip_shows_back(const Frame *f, const Art *sheet, int chip)
{
    int x, y, drawn = 0, same = 0;
    chip_origin(chip, &x, &y);
    for (int j = 0; j < CHIP_H; j++)
        for (int i = 0; i < CHIP_W; i++) {
            size_t k = (size_t)j * sheet->w + i;
            if (!sheet->solid[k])
                continue;
            drawn++;
            same += f->px[y + j][x + i] == sheet->px[k];
        }
    return same * 100 >= drawn * 99;
}

void read_face(const Frame *f, int chip, Face *face)
{
    int x, y;
    chip_origin(chip, &x, &y);
    for (int j = 0; j < CHIP_H; j++)
        memcpy(face->px[j], &f->px[y + j][x], sizeof face->px[j]);
}

int same_face(const Face *a, const Face *b)
{
    int differ = 0;
    for (int j = 0; j < CHIP_H; j++)
        for (int i = 0; i < CHIP_W; i++)
            differ += a->px[j][i] != b->px[j][i];
    return differ <= SAME_FACE_LIMIT;
}

int same_face_outside(const Face *a, const Face *b, int chip, int left, int top, int w, int h)
{
    int x, y, differ = 0;
    chip_origin(chip, &x, &y);
    for (int j = 0; j < CHIP_H; j++)
        for (int i = 0; i < CHIP_W; i++) {
            int hidden = x + i >= left && x + i < left + w && y + j >= top && y + j < top + h;
            differ += !hidden && a->px[j][i] != b->px[j][i];
        }
    return differ <= SAME_FACE_LIMIT;
}

// Reads the number that follows a label; -1 when the text does not start with the label.
static int number_after(const std::string &text, const char *label, int *next)
{
    size_t n = strlen(label);
    if (text.compare(0, n, label) != 0 || n >= text.size() || text[n] < '0' || text[n] > '9')
        return -1;
    *next = (int)n;
    int v = 0;
    while (*next < (int)text.size() && text[*next] >= '0' && text[*next] <= '9')
        v = v * 10 + (text[(*next)++] - '0');
    return v;
}

int read_hud(const Frame *f, const BitmapFont *hud, int *seconds, int *score)
{
    std::string time_text = read_text(f, hud, HUD_TIME_X, HUD_Y, HUD_CELLS);
    std::string score_text = read_text(f, hud, HUD_SCORE_X, HUD_Y, HUD_CELLS);
    int at = 0, at2 = 0;
    int minutes = number_after(time_text, "TIME: ", &at);
    if (minutes < 0 || at + 3 > (int)time_text.size() || time_text[at] != ':')
        return 0;
    int secs = number_after(time_text.substr(at), ":", &at2);
    if (secs < 0 || at2 != 3 || secs > 59)
        return 0;
    int points = number_after(score_text, "SCORE: ", &at);
    if (points < 0)
        return 0;
    *seconds = 60 * minutes + secs;
    *score = points;
    return 1;
}
