// score_codec.h -- the score file's 15-byte rows, encoded and decoded here by hand
//
// A row is the name's ten bytes, then the time in 16 bits and the score in 24, big-endian. It is
// written apart from the game's own codec (src/scores), so that a test of that codec, or of what
// the game wrote, cannot share a fault with it.
#pragma once

#include <string>
#include <vector>

#include "scores/scores.h"

ScoreEntry make_row(const char *name, int time, int score);   // name padded with spaces to ten
std::string name_text(const unsigned char name[NAME_LENGTH]); // all ten bytes of a name
// The rows one after another, each cut to its fields' low bits.
std::vector<unsigned char> score_bytes(const std::vector<ScoreEntry> &rows);
// The whole rows at the start of bytes, NUM_SCORE_ROWS at the most.
std::vector<ScoreEntry> score_rows(const std::vector<unsigned char> &bytes);
