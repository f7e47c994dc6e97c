// spoil.h -- ways to ruin a data file, shared by the bad-data cases
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Pictures (T8): what the loader must refuse with its message.
enum PictureFault {
    PICTURE_MISSING,
    PICTURE_EMPTY,
    PICTURE_CUT_IN_HEADER, // 9 bytes: not even the height is whole
    PICTURE_CUT_IN_PIXELS, // one pixel byte short
    PICTURE_ZERO_WIDTH,
    PICTURE_ZERO_HEIGHT,
    PICTURE_HUGE_WIDTH,    // width 65535, the file as it was
    PICTURE_HUGE_HEIGHT,   // height 65535, the file as it was
    PICTURE_TOO_WIDE,      // complete 40000 x 1: every byte there, but too wide for a surface
    PICTURE_DIRECTORY,     // a folder of that name
};
const char *picture_fault_name(PictureFault fault);
void spoil_picture(const std::string &path, PictureFault fault);

// One data picture spoiled one way: the parameter of the cases that start the game on it.
struct PictureCase {
    const char *file; // under Data
    PictureFault fault;
};
// The case's name after the test's: the file and the fault, "fonts_score_T8_missing".
std::string picture_case_name(const ::testing::TestParamInfo<PictureCase> &info);
// Each of the files spoiled each of the ways, file by file; no faults: every fault there is.
std::vector<PictureCase> picture_cases(const std::vector<const char *> &files,
                                       const std::vector<PictureFault> &faults = {});
// A fresh folder of the game and its data (game_folder(name, 1)) with the case's picture spoiled.
std::string spoiled_picture_folder(const std::string &name, const PictureCase &c);

// Sounds, music and the icon: what the game must run on without.
enum MediaFault {
    MEDIA_MISSING,
    MEDIA_EMPTY,
    MEDIA_TEXT,      // a short text instead of the format's bytes
    MEDIA_TRUNCATED, // the real file cut after its first 300 bytes
};
const char *media_fault_name(MediaFault fault);
void spoil_media(const std::string &path, MediaFault fault);
