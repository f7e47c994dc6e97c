// openmpt_probe.h -- opens a module with libopenmpt, keeping every log line and error it reports
#pragma once

#include <libopenmpt/libopenmpt.h>
#include <stdint.h>

#include <string>
#include <vector>

// Returns the module (NULL when it cannot be read); whatever libopenmpt logs or reports as
// an error while loading is appended to messages. Free with openmpt_module_destroy.
openmpt_module *open_module(const std::vector<uint8_t> &bytes, std::vector<std::string> *messages);

// Interleaved stereo 16-bit at 44100 Hz, from `from` seconds for `seconds` seconds.
std::vector<int16_t> render(openmpt_module *mod, double from, double seconds);

struct Level {
    double rms; // on the scale of full scale 32768
    int peak;
    long at_full_scale;
};
Level measure(const std::vector<int16_t> &samples);
