// score_rows.cpp -- the score file as ten rows of name, time and score, best first
#include "bot.h"

#include <stdio.h>

enum { ROW_BYTES = 15 };

int read_rows(const std::string &path, Row rows[NUM_ROWS])
{
    std::string bytes = file_bytes(path);
    if (bytes.size() < SCORE_FILE_BYTES)
        return 0;
    for (int r = 0; r < NUM_ROWS; r++) {
        const unsigned char *b = (const unsigned char *)bytes.data() + ROW_BYTES * r;
        for (int j = 0; j < NAME_LEN; j++)
            rows[r].name[j] = (char)b[j];
        rows[r].time = b[10] << 8 | b[11];
        rows[r].score = b[12] << 16 | b[13] << 8 | b[14];
    }
    return 1;
}

int write_rows(const std::string &path, const Row rows[NUM_ROWS])
{
    unsigned char bytes[SCORE_FILE_BYTES];
    for (int r = 0; r < NUM_ROWS; r++) {
        unsigned char *b = bytes + ROW_BYTES * r;
        for (int j = 0; j < NAME_LEN; j++)
            b[j] = (unsigned char)rows[r].name[j];
        b[10] = (unsigned char)(rows[r].time >> 8);
        b[11] = (unsigned char)rows[r].time;
        b[12] = (unsigned char)(rows[r].score >> 16);
        b[13] = (unsigned char)(rows[r].score >> 8);
        b[14] = (unsigned char)rows[r].score;
    }
    FILE *out = fopen(path.c_str(), "wb");
    if (!out)
        return 0;
    int ok = fwrite(bytes, 1, sizeof bytes, out) == sizeof bytes;
    return fclose(out) == 0 && ok;
}

// A row is beaten by a higher score, or by the same score in less time; the new row takes the
// place of the best row it beats.
int place_of(const Row rows[NUM_ROWS], int score, double time)
{
    int place = -1;
    for (int r = NUM_ROWS - 1; r >= 0; r--)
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

std::string file_bytes(const std::string &path)
{
    std::string bytes;
    FILE *in = fopen(path.c_str(), "rb");
    if (!in)
        return bytes;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, in)) > 0)
        bytes.append(buffer, n);
    fclose(in);
    return bytes;
}
