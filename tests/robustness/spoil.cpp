// spoil.cpp -- ways to ruin a data file, shared by the bad-data cases
#include "spoil.h"
#include "game_run.h"

#include <ctype.h>
#include <stdio.h>
#include <sys/stat.h>

// Builds the parameter list and readable names for the bad-data cases, and does the damage itself.
// Each spoiler reads the whole file, removes it, then writes back altered bytes unless the fault
// leaves no file there. A picture case first gets its own game folder, so the damage lands on that
// folder's copy.
#define T8_PALETTE_END 778
#define TOO_WIDE 40000
#define TRUNCATED_LENGTH 300

const char *picture_fault_name(PictureFault fault)
{
    // Indexed by the enum value, so the order must match PictureFault.
    static const char *const names[] = {"missing",    "empty",       "cut_in_header", "cut_in_pixels", "zero_width",
                                        "zero_height", "huge_width", "huge_height",   "too_wide",      "directory"};
    return names[fault];
}

std::string picture_case_name(const ::testing::TestParamInfo<PictureCase> &info)
{
    std::string name = std::string(info.param.file) + "_" + picture_fault_name(info.param.fault);
    // GoogleTest accepts only letters, digits and underscores in a case name, so slashes and dots
    // are replaced.
    for (char &ch : name)
        if (!isalnum((unsigned char)ch))
            ch = '_';
    return name;
}

std::vector<PictureCase> picture_cases(const std::vector<const char *> &files,
                                       const std::vector<PictureFault> &faults)
{
    std::vector<PictureFault> all;
    // Relies on PICTURE_MISSING and PICTURE_DIRECTORY being the first and last enumerators, with
    // no gaps between.
    for (int fault = PICTURE_MISSING; fault <= PICTURE_DIRECTORY; fault++)
        all.push_back((PictureFault)fault);
    std::vector<PictureCase> cases;
    for (const char *file : files)
        for (PictureFault fault : faults.empty() ? all : faults)
            cases.push_back({file, fault});
    return cases;
}

std::string spoiled_picture_folder(const std::string &name, const PictureCase &c)
{
    std::string folder = game_folder(name, 1);
    spoil_picture(data_path(folder, c.file), c.fault);
    return folder;
}

void spoil_picture(const std::string &path, PictureFault fault)
{
    std::vector<unsigned char> bytes = read_all(path);
    // The bytes are already in memory; the name must be free before mkdir can take it.
    remove(path.c_str());
    switch (fault) {
    case PICTURE_MISSING:
        return;
    case PICTURE_DIRECTORY:
        mkdir(path.c_str(), 0755);
        return;
    case PICTURE_EMPTY:
        bytes.clear();
        break;
    case PICTURE_CUT_IN_HEADER:
        bytes.resize(9);
        break;
    case PICTURE_CUT_IN_PIXELS:
        bytes.pop_back();
        break;
    case PICTURE_ZERO_WIDTH:
        // Width sits in bytes 6 and 7, height in 8 and 9, high byte first.
        bytes[6] = bytes[7] = 0;
        break;
    case PICTURE_ZERO_HEIGHT:
        bytes[8] = bytes[9] = 0;
        break;
    case PICTURE_HUGE_WIDTH:
        bytes[6] = bytes[7] = 0xFF;
        break;
    case PICTURE_HUGE_HEIGHT:
        bytes[8] = bytes[9] = 0xFF;
        break;
    case PICTURE_TOO_WIDE:
        // Keeps everything before the pixels; 40000 is then stored as 0x9C, 0x40, and one row of
        // 40000 pixels of value 1 follows.
        bytes.resize(T8_PALETTE_END);
        bytes[6] = TOO_WIDE >> 8;
        bytes[7] = TOO_WIDE & 255;
        bytes[8] = 0;
        bytes[9] = 1;
        bytes.resize(T8_PALETTE_END + TOO_WIDE, 1);
        break;
    }
    write_file(path, bytes);
}

const char *media_fault_name(MediaFault fault)
{
    static const char *const names[] = {"missing", "empty", "text", "truncated"};
    return names[fault];
}

void spoil_media(const std::string &path, MediaFault fault)
{
    std::vector<unsigned char> bytes = read_all(path);
    remove(path.c_str());
    if (fault == MEDIA_MISSING)
        return;
    if (fault == MEDIA_EMPTY)
        bytes.clear();
    if (fault == MEDIA_TEXT) {
        const char text[] = "not what the name says\n";
        // Leaves out the string's terminating zero.
        bytes.assign(text, text + sizeof text - 1);
    }
    // A file of 300 bytes or fewer is written back unchanged.
    if (fault == MEDIA_TRUNCATED && bytes.size() > TRUNCATED_LENGTH)
        bytes.resize(TRUNCATED_LENGTH);
    write_file(path, bytes);
}
