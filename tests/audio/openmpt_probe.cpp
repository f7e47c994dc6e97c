// openmpt_probe.cpp -- libopenmpt as an independent second player of the module, for the tests
#include "openmpt_probe.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>

// Lets the tests load a module through libopenmpt, render stretches of it and measure their
// loudness. open_module passes the messages vector as the user pointer of both callbacks, so log
// lines, errors and the final load error gather in one list in the order they arrive. render's
// samples can go straight into measure.
static void log_line(const char *message, void *user)
{
    static_cast<std::vector<std::string> *>(user)->push_back(std::string("log: ") + message);
}

static int error_seen(int error, void *user)
{
    char text[64];
    snprintf(text, sizeof text, "error %d", error);
    static_cast<std::vector<std::string> *>(user)->push_back(text);
    return OPENMPT_ERROR_FUNC_RESULT_DEFAULT;
}

openmpt_module *open_module(const std::vector<uint8_t> &bytes, std::vector<std::string> *messages)
{
    int error = 0;
    const char *error_message = NULL;
    openmpt_module *mod = openmpt_module_create_from_memory2(bytes.data(), bytes.size(), log_line,
                                                             messages, error_seen, messages, &error,
                                                             &error_message, NULL);
    if (error_message) {
        messages->push_back(std::string("load: ") + error_message);
        openmpt_free_string(error_message);
    }
    return mod;
}

std::vector<int16_t> render(openmpt_module *mod, double from, double seconds)
{
    enum { RATE = 44100, CHUNK = 1024 };
    std::vector<int16_t> out;
    openmpt_module_set_position_seconds(mod, from);
    // Counted in stereo frames, while out holds two samples per frame: 0.25 s is 11025 frames,
    // read as ten chunks of 1024 and one of 785.
    size_t wanted = (size_t)(seconds * RATE);
    int16_t buffer[CHUNK * 2];
    while (out.size() / 2 < wanted) {
        size_t left = wanted - out.size() / 2;
        size_t ask = left < (size_t)CHUNK ? left : (size_t)CHUNK;
        size_t frames = openmpt_module_read_interleaved_stereo(mod, RATE, ask, buffer);
        // No frames means the module has ended, so the result may be shorter than requested.
        if (frames == 0)
            break;
        out.insert(out.end(), buffer, buffer + 2 * frames);
    }
    return out;
}

Level measure(const std::vector<int16_t> &samples)
{
    Level level = {0.0, 0, 0};
    double sum = 0.0;
    for (int16_t s : samples) {
        // Widened to int, so -32768 gives 32768, which an int16_t could not hold.
        int a = abs(s);
        level.peak = a > level.peak ? a : level.peak;
        level.at_full_scale += a >= 32767;
        sum += (double)s * s;
    }
    // Skipped for empty input, which would divide by zero; rms then stays 0.
    if (!samples.empty())
        level.rms = sqrt(sum / samples.size());
    return level;
}
