// score_codec.cpp -- the score file's rows, encoded and decoded by hand for the tests
#include "score_codec.h"

#include <string.h>

// Where the fields lie in a row.
enum { TIME_AT = NAME_LENGTH, SCORE_AT = NAME_LENGTH + 2 };

ScoreEntry make_row(const char *name, int time, int score)
{
    ScoreEntry e;
    memset(e.name, ' ', NAME_LENGTH);
    size_t n = strlen(name);
    // A longer name is cut and a shorter one keeps the spaces set above; either way no terminator
    // is stored.
    memcpy(e.name, name, n < NAME_LENGTH ? n : NAME_LENGTH);
    e.time = time;
    e.score = score;
    return e;
}

std::string name_text(const unsigned char name[NAME_LENGTH])
{
    // The length is given because the name has no terminator; padding spaces stay in the result.
    return std::string((const char *)name, NAME_LENGTH);
}

std::vector<unsigned char> score_bytes(const std::vector<ScoreEntry> &rows)
{
    std::vector<unsigned char> bytes;
    for (const ScoreEntry &e : rows) {
        bytes.insert(bytes.end(), e.name, e.name + NAME_LENGTH);
        // High byte first: a time of 300 becomes 1, 44, and a score of 70000 becomes 1, 17, 112.
        bytes.push_back((unsigned char)(e.time / 256 % 256));
        bytes.push_back((unsigned char)(e.time % 256));
        bytes.push_back((unsigned char)(e.score / 65536 % 256));
        bytes.push_back((unsigned char)(e.score / 256 % 256));
        bytes.push_back((unsigned char)(e.score % 256));
    }
    return bytes;
}

std::vector<ScoreEntry> score_rows(const std::vector<unsigned char> &bytes)
{
    std::vector<ScoreEntry> rows;
    // A partial row at the end is left out: 40 bytes give two rows and the last 10 are ignored.
    for (size_t at = 0; rows.size() < NUM_SCORE_ROWS && at + SCORE_RECORD_SIZE <= bytes.size();
         at += SCORE_RECORD_SIZE) {
        const unsigned char *b = bytes.data() + at;
        ScoreEntry e;
        memcpy(e.name, b, NAME_LENGTH);
        e.time = b[TIME_AT] << 8 | b[TIME_AT + 1];
        // Undoes score_bytes: 1, 17, 112 gives 65536 + 4352 + 112 = 70000.
        e.score = b[SCORE_AT] << 16 | b[SCORE_AT + 1] << 8 | b[SCORE_AT + 2];
        rows.push_back(e);
    }
    return rows;
}
