// score_defaults.cpp -- the first top-ten table, written only where there is none yet
#include "art.h"

#include <string.h>

#define MAX_STREAKS 16

// Every row is a whole round of 16 pairs told as its streaks (pairs found in a row), so that
// each score is one that the game's scoring really gives. Modest results, so that a new
// player soon finds a place in the table.
struct DefaultRow {
    const char *name;
    int seconds;
    int streaks[MAX_STREAKS]; // ends at the first 0
};

static const DefaultRow ROWS[SCORE_ROWS] = {
    {"NOVA", 142, {10, 3, 2, 1}},
    {"ORION", 171, {9, 4, 2, 1}},
    {"ZORBA", 188, {8, 3, 2, 2, 1}},
    {"LYRA", 205, {7, 5, 2, 1, 1}},
    {"PIXIE", 236, {6, 4, 3, 2, 1}},
    {"COMET", 251, {5, 4, 3, 2, 1, 1}},
    {"VEGA", 274, {6, 3, 2, 2, 1, 1, 1}},
    {"QUASAR", 302, {4, 3, 3, 2, 2, 1, 1}},
    {"ASTRO", 338, {4, 3, 2, 2, 2, 1, 1, 1}},
    {"NEBULA", 365, {3, 3, 2, 2, 2, 1, 1, 1, 1}},
};

int streak_points(int pairs_in_a_row)
{
    // the k-th pair of a streak (from 0) scores 10 + 30 k
    int points = 0;
    for (int k = 0; k < pairs_in_a_row; k++)
        points += 10 + 30 * k;
    return points;
}

void default_scores(uint8_t out[SCORE_FILE_SIZE])
{
    for (int r = 0; r < SCORE_ROWS; r++) {
        const DefaultRow &row = ROWS[r];
        int score = 0;
        for (int i = 0; i < MAX_STREAKS && row.streaks[i] > 0; i++)
            score += streak_points(row.streaks[i]);
        uint8_t *rec = out + r * SCORE_RECORD;
        memset(rec, ' ', 10); // names are padded with spaces, as the name entry leaves them
        memcpy(rec, row.name, strnlen(row.name, 10));
        rec[10] = (uint8_t)(row.seconds >> 8);
        rec[11] = (uint8_t)row.seconds;
        rec[12] = (uint8_t)(score >> 16);
        rec[13] = (uint8_t)(score >> 8);
        rec[14] = (uint8_t)score;
    }
}

int write_default_scores(const char *dir)
{
    char path[512];
    if (make_path(path, sizeof path, dir, "scores.dat") != 0)
        return -1;
    if (file_exists(path))
        return 0; // the player's results stay as they are
    uint8_t table[SCORE_FILE_SIZE];
    default_scores(table);
    return write_bytes(path, table, sizeof table);
}
