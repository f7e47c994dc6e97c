// audio_scratch.h -- scratch data folders written by the asset tool's audio code, for the tests
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "files.h" // read_all

// A fresh empty folder under the temporary directory; the path ends in '/'.
std::string make_scratch_dir(void);
// Removes the folder and everything in it.
void remove_scratch_dir(const std::string &dir);
// One folder per test process, filled by write_sounds and write_music on first use and
// removed when the process exits.
const std::string &generated_data_dir(void);

// Bytes [from, from + count) of a file that may still be growing: a recording the audio
// thread goes on appending to would never let a read-to-the-end finish. Short if the file is.
std::vector<uint8_t> read_span(const std::string &path, long from, long count);

// A WAV file's format chunk and its 16-bit samples (interleaved when stereo).
struct WavFile {
    int format, channels, rate, bits, block_align, byte_rate;
    std::vector<int16_t> samples;
};
// Returns an empty string when the file is well formed, otherwise what is wrong.
std::string parse_wav(const std::vector<uint8_t> &bytes, WavFile *wav);

// The effect files the game loads, and the module.
extern const char *const EFFECT_FILES[5];
extern const char *const MODULE_FILE;
