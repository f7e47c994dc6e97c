// asset_reader.cpp -- the data directory's files for the asset tests, and small helpers
#include "asset_reader.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>

std::string data_path(const std::string &relative)
{
    return std::string(QUORB_TEST_DATA_DIR) + relative;
}

bool load_t8_file(const std::string &path, T8 *out)
{
    if (!read_t8(path, out)) {
        // ADD_FAILURE does not end the test, so callers have to check the result before using the
        // pixels.
        ADD_FAILURE() << path << " is missing or shorter than its header and pixels";
        return false;
    }
    return true;
}

bool is_key(T8::Colour c)
{
    // Compares the bits RGB565 keeps: (7, 252, 7) becomes 0, 63, 0 and matches; (8, 255, 0) leaves
    // red 1 and does not.
    return (c.r >> 3) == 0 && (c.g >> 2) == 63 && (c.b >> 3) == 0;
}

double luminance(T8::Colour c)
{
    return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
}
