// make_seeds.cpp -- writes the seed corpus of a fuzz target: a handful of tiny valid and
// broken files, made here from code so that the repository keeps no binary files.
//
// Usage: make_seeds t8_fuzz|score_file_fuzz FOLDER
#include "gfx/gfx.h"
#include "scores/scores.h"

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

typedef std::vector<unsigned char> Bytes;

static int write_seed(const std::string &folder, const char *name, const Bytes &bytes)
{
    std::string path = folder + "/" + name;
    FILE *file = fopen(path.c_str(), "wb");
    if (!file) {
        fprintf(stderr, "make_seeds: can't write %s\n", path.c_str());
        return 0;
    }
    if (!bytes.empty())
        fwrite(bytes.data(), 1, bytes.size(), file);
    return fclose(file) == 0;
}

// A picture whose palette entry n is (n, 255 - n, 3n) and whose pixels run through the
// indices from first_index on.
static Bytes t8_picture(int width, int height, int first_index)
{
    Bytes bytes(6, 'Q');
    bytes.push_back((unsigned char)(width >> 8));
    bytes.push_back((unsigned char)width);
    bytes.push_back((unsigned char)(height >> 8));
    bytes.push_back((unsigned char)height);
    for (int n = 0; n < 256; n++) {
        bytes.push_back((unsigned char)n);
        bytes.push_back((unsigned char)(255 - n));
        bytes.push_back((unsigned char)(3 * n));
    }
    for (int i = 0; i < width * height; i++)
        bytes.push_back((unsigned char)(first_index + i * 37));
    return bytes;
}

static int t8_seeds(const std::string &folder)
{
    Bytes truncated = t8_picture(5, 4, 9);
    truncated.resize(truncated.size() - 7);
    Bytes with_tail = t8_picture(2, 3, 200);
    with_tail.insert(with_tail.end(), 5, 0xAB);
    Bytes zero_width = t8_picture(0, 4, 0);
    Bytes huge = t8_picture(1, 1, 0);
    huge[6] = huge[7] = huge[8] = huge[9] = 0xFF; // 65535 x 65535 in 779 bytes
    Bytes header_only(T8_HEADER_SIZE, 0);
    header_only[7] = header_only[9] = 1;

    return write_seed(folder, "one_pixel", t8_picture(1, 1, 0)) &&
           write_seed(folder, "five_by_four", t8_picture(5, 4, 9)) &&
           write_seed(folder, "one_column", t8_picture(1, 12, 1)) &&
           write_seed(folder, "truncated", truncated) && write_seed(folder, "with_tail", with_tail) &&
           write_seed(folder, "zero_width", zero_width) && write_seed(folder, "huge_size", huge) &&
           write_seed(folder, "header_only", header_only);
}

static int score_seeds(const std::string &folder)
{
    Bytes table(SCORE_FILE_SIZE);
    default_score_file(table.data());

    // The ACE row of the file format's example, then bytes that must never sign-extend.
    const unsigned char ace[SCORE_RECORD_SIZE] = {0x41, 0x43, 0x45, 0x20, 0x20, 0x20, 0x20, 0x20,
                                                  0x20, 0x20, 0x01, 0x2C, 0x00, 0x0E, 0x10};
    Bytes extremes(ace, ace + SCORE_RECORD_SIZE);
    extremes.insert(extremes.end(), SCORE_RECORD_SIZE, 0xFF);

    Bytes longer = table;
    longer.insert(longer.end(), 11, 0x5A);
    Bytes short_file(table.begin(), table.begin() + 2 * SCORE_RECORD_SIZE + 7);

    return write_seed(folder, "default_table", table) && write_seed(folder, "extremes", extremes) &&
           write_seed(folder, "longer", longer) && write_seed(folder, "short", short_file) &&
           write_seed(folder, "empty", Bytes());
}

int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: make_seeds t8_fuzz|score_file_fuzz FOLDER\n");
        return 2;
    }
    if (strcmp(argv[1], "t8_fuzz") == 0)
        return t8_seeds(argv[2]) ? 0 : 1;
    if (strcmp(argv[1], "score_file_fuzz") == 0)
        return score_seeds(argv[2]) ? 0 : 1;
    fprintf(stderr, "make_seeds: no seeds for %s\n", argv[1]);
    return 2;
}
