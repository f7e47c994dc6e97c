// bad_start_test.cpp -- the real program started on a spoiled data directory: no Data at all,
// or a menu picture or font that cannot be read. It must print the loader's message after its
// start-up lines, end with status 1 and leave every file as it found it.
#include <gtest/gtest.h>

#include "game_run.h"
#include "spoil.h"

TEST(BadStart, NoDataDirectoryEndsWithTheLoadersMessage)
{
    std::string folder = game_folder("no-data", 0);
    Tree before = tree_of(folder);
    expect_loader_failure(run_headless(folder), folder, before);
}

class BadMenuPicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(BadMenuPicture, EndsWithTheLoadersMessageAndTouchesNothing)
{
    std::string folder = spoiled_picture_folder("menu-picture", GetParam());
    Tree before = tree_of(folder);
    expect_loader_failure(run_headless(folder), folder, before);
}

// Every fault of each picture the menu needs.
INSTANTIATE_TEST_SUITE_P(Files, BadMenuPicture,
                         ::testing::ValuesIn(picture_cases({"gfx/menuback.T8", "fonts/menu_a.T8", "fonts/menu_i.T8"})),
                         picture_case_name);
