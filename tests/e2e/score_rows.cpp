// score_rows.cpp -- the score file as ten rows of name, time and score, best first
#include "bot.h"

#include <stdio.h>

#include <algorithm>

int read_rows(const std::string &path, ScoreEntry rows[NUM_SCORE_ROWS])
{
    std::vector<ScoreEntry> read = score_rows(read_all(path));
    if (read.size() < NUM_SCORE_ROWS)
        return 0;
    std::copy(read.begin(), read.end(), rows);
    return 1;
}

int write_rows(const std::string &path, const ScoreEntry rows[NUM_SCORE_ROWS])
{
    return write_file(path, score_bytes(std::vector<ScoreEntry>(rows, rows + NUM_SCORE_ROWS)));
}

// A row is beaten by a higher score, or by the same score in less time; the new row takes the
// place of the best row it beats.
int place_of(const ScoreEntry rows[NUM_SCORE_ROWS], int score, double time)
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
