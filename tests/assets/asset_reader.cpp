// asset_reader.cpp -- T8 parsing and small helpers for the asset tests
#include "asset_reader.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>

T8::Colour T8::at(int x, int y) const
{
    const uint8_t *p = &palette[3 * index(x, y)];
    return Colour{p[0], p[1], p[2]};
}

std::string data_path(const std::string &relative)
{
    return std::string(QUORB_TEST_DATA_DIR) + relative;
}

std::vector<uint8_t> read_all(const std::string &path)
{
    std::vector<uint8_t> bytes;
    FILE *f = fopen(path.c_str(), "rb");
    if (!f)
        return bytes;
    int c;
    while ((c = getc(f)) != EOF)
        bytes.push_back((uint8_t)c);
    fclose(f);
    return bytes;
}

bool load_t8_file(const std::string &path, T8 *out)
{
    std::vector<uint8_t> b = read_all(path);
    if (b.size() < 778) {
        ADD_FAILURE() << path << " is missing or shorter than a T8 header";
        return false;
    }
    out->width = b[6] * 256 + b[7];
    out->height = b[8] * 256 + b[9];
    memcpy(out->palette, &b[10], 768);
    out->file_size = b.size();
    size_t count = (size_t)out->width * out->height;
    if (b.size() < 778 + count) {
        ADD_FAILURE() << path << " is shorter than its pixels";
        return false;
    }
    out->pixels.assign(b.begin() + 778, b.begin() + 778 + count);
    return true;
}

bool is_key(T8::Colour c)
{
    return (c.r >> 3) == 0 && (c.g >> 2) == 63 && (c.b >> 3) == 0;
}

double luminance(T8::Colour c)
{
    return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
}

int run(const std::string &command)
{
    int status = system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
