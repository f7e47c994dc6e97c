// bad_start_test.cpp -- the real program started on a spoiled data directory: no Data at all,
// or a menu picture or font that cannot be read. It must print the loader's message after its
// start-up lines, end with status 1 and leave every file as it found it.
#include <gtest/gtest.h>

#include "game_run.h"
#include "spoil.h"

static const char *const LOADER_FAILED = "System init Ok.\n   Entering game...\ncan't read from file \n";

TEST(BadStart, NoDataDirectoryEndsWithTheLoadersMessage)
{
    std::string folder = game_folder("no-data", 0);
    Tree before = tree_of(folder);
    GameRun run = run_headless(folder);
    EXPECT_EQ(run.err, LOADER_FAILED);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(tree_difference(before, tree_of(folder)), "") << "the game made or changed files";
}

struct MenuPictureCase {
    const char *file;
    PictureFault fault;
};

class BadMenuPicture : public ::testing::TestWithParam<MenuPictureCase> {};

TEST_P(BadMenuPicture, EndsWithTheLoadersMessageAndTouchesNothing)
{
    const MenuPictureCase &c = GetParam();
    std::string folder = game_folder("menu-picture", 1);
    spoil_picture(data_path(folder, c.file), c.fault);
    Tree before = tree_of(folder);

    GameRun run = run_headless(folder);
    EXPECT_EQ(run.err, LOADER_FAILED);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(tree_difference(before, tree_of(folder)), "");
}

static std::vector<MenuPictureCase> menu_picture_cases(void)
{
    std::vector<MenuPictureCase> cases;
    for (const char *file : {"gfx/menuback.T8", "fonts/menu_a.T8", "fonts/menu_i.T8"})
        for (int fault = PICTURE_MISSING; fault <= PICTURE_DIRECTORY; fault++)
            cases.push_back({file, (PictureFault)fault});
    return cases;
}

static std::string case_name(const ::testing::TestParamInfo<MenuPictureCase> &info)
{
    std::string name = std::string(info.param.file) + "_" + picture_fault_name(info.param.fault);
    for (char &ch : name)
        if (!isalnum((unsigned char)ch))
            ch = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Files, BadMenuPicture, ::testing::ValuesIn(menu_picture_cases()), case_name);
