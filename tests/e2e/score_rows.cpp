// score_rows.cpp -- the score file as ten rows of name, time and score, best first
#include "bot.h"

#include <stdio.h>

// Each row: the name's ten bytes, then the time in 16 bits and the score in 24, big-endian.
enum { TIME_AT = NAME_LENGTH, SCORE_AT = NAME_LENGTH + 2 };

int read_rows(const std::string &path, Row rows[NUM_SCORE_ROWS])
{
    std::string bytes = file_text(path);
    if (bytes.size() < SCORE_FILE_SIZE)
        return 0;
    for (int r = 0; r < NUM_SCORE_ROWS; r++) {
        const unsigned char *b = (const unsigned char *)bytes.data() + SCORE_RECORD_SIZE * r;
        for (int j = 0; j < NAME_LENGTH; j++)
            rows[r].name[j] = (char)b[j];
        rows[r].time = b[TIME_AT] << 8 | b[TIME_AT + 1];
        rows[r].score = b[SCORE_AT] << 16 | b[SCORE_AT + 1] << 8 | b[SCORE_AT + 2];
    }
    return 1;
}

int write_rows(const std::string &path, const Row rows[NUM_SCORE_ROWS])
{
    unsigned char bytes[SCORE_FILE_SIZE];
    for (int r = 0; r < NUM_SCORE_ROWS; r++) {
        unsigned char *b = bytes + SCORE_RECORD_SIZE * r;
        for (int j = 0; j < NAME_LENGTH; j++)
            b[j] = (unsigned char)rows[r].name[j];
        b[TIME_AT] = (unsigned char)(rows[r].time >> 8);
        b[TIME_AT + 1] = (unsigned char)rows[r].time;
        b[SCORE_AT] = (unsigned char)(rows[r].score >> 16);
        b[SCORE_AT + 1] = (unsigned char)(rows[r].score >> 8);
        b[SCORE_AT + 2] = (unsigned char)rows[r].score;
    }
    FILE *out = fopen(path.c_str(), "wb");
    if (!out)
        return 0;
    int ok = fwrite(bytes, 1, sizeof bytes, out) == sizeof bytes;
    return fclose(out) == 0 && ok;
}

// A row is beaten by a higher score, or by the same score in less time; the new row takes the
// place of the best row it beats.
int place_of(const Row rows[NUM_SCORE_ROWS], int score, double time)
{
    int place = -1;
    for (int r = NUM_SCORE_ROWS - 1; r >= 0; r--)
        if (rows[r].score < score || (rows[r].score == score && rows[r].time > time))
            place = r;
    return place;
}

std::string time_text(int seconds)
{
    char text[32];
    snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    return text;
}
