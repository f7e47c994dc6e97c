// files.cpp -- whole files read and written, for every test and the driver library
#include "files.h"

#include <stdio.h>

// Binary mode and appending by count keep zero bytes and line ends as stored. An empty file gives
// the same result as one that cannot be opened.
std::string file_text(const std::string &path)
{
    std::string text;
    FILE *file = fopen(path.c_str(), "rb");
    if (!file)
        return text;
    char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, n);
    fclose(file);
    return text;
}

std::vector<unsigned char> read_all(const std::string &path)
{
    std::string text = file_text(path);
    return std::vector<unsigned char>(text.begin(), text.end());
}

int write_file(const std::string &path, const std::vector<unsigned char> &bytes)
{
    FILE *file = fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    // An empty vector skips fwrite, since its data() may be null.
    int whole = bytes.empty() || fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first so that the file is closed even after a short write.
    return fclose(file) == 0 && whole;
}
