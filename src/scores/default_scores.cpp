// default_scores.cpp -- the ten rows of a freshly installed scores.dat
// The game falls back on these rows for any it cannot read from the file. They must stay the
// rows that the data tool writes as the first scores.dat, so a lost file looks like a new one.
#include "scores/scores.h"

struct DefaultRow {
    char name[NAME_LENGTH + 1]; // ten characters, padded with spaces like a typed name
    int time;                   // seconds
    int score;                  // points
};

// Best first: higher score first, and within a score the shorter time. Each is the score of a
// whole round of 16 pairs found in a few streaks; modest results, so that a new player soon
// finds a place.
static const DefaultRow default_rows[NUM_SCORE_ROWS] = {
    {"NOVA      ", 142, 1630},
    {"ORION     ", 171, 1450},
    {"ZORBA     ", 188, 1150},
    {"LYRA      ", 205, 1120},
    {"PIXIE     ", 236, 910},
    {"COMET     ", 251, 760},
    {"VEGA      ", 274, 760},
    {"QUASAR    ", 302, 580},
    {"ASTRO     ", 338, 520},
    {"NEBULA    ", 365, 430},
};

ScoreEntry default_score_row(int row)
{
    ScoreEntry entry;
    const DefaultRow *d = &default_rows[row];
    for (int j = 0; j < NAME_LENGTH; j++)
        entry.name[j] = (unsigned char)d->name[j];
    entry.time = d->time;
    entry.score = d->score;
    return entry;
}

void default_score_file(unsigned char bytes[SCORE_FILE_SIZE])
{
    for (int row = 0; row < NUM_SCORE_ROWS; row++) {
        ScoreEntry entry = default_score_row(row);
        encode_score_record(&entry, bytes + row * SCORE_RECORD_SIZE);
    }
}
