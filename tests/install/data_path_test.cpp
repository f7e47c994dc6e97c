// data_path_test.cpp -- the data directory found from the program's place: beside it, else installed
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "headless.h"

namespace {

void make_folders(const std::string &path)
{
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), 0700);
    mkdir(path.c_str(), 0700);
}

class DataPathTest : public HeadlessTest {};

// Every layout below a fresh prefix: the folders made, where the program sits, and which
// data directory it must take.
TEST_F(DataPathTest, FindsDataBesideTheProgramFirstThenUnderTheInstallPrefix)
{
    const std::string share = "share/games/quorbilatrixon/Data";
    struct Case {
        const char *what;
        std::vector<std::string> folders; // below the prefix
        const char *program;              // below the prefix
        std::string expected;             // below the prefix
    };
    const Case cases[] = {
        {"the build tree: Data beside the program", {"games/Data"}, "games/quorbilatrixon", "games/Data/"},
        {"installed with the program in games", {share}, "games/quorbilatrixon", share + "/"},
        {"installed with the program in bin", {share}, "bin/quorbilatrixon", share + "/"},
        {"both: beside the program wins", {"games/Data", share}, "games/quorbilatrixon", "games/Data/"},
        {"neither: the place beside the program", {"games"}, "games/quorbilatrixon", "games/Data/"},
        {"data of another layout is not taken", {"share/quorbilatrixon/Data"}, "bin/quorbilatrixon",
         "bin/Data/"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::string prefix = scratch_path("prefix" + std::to_string(++n)) + "/";
        make_folders(prefix);
        for (const std::string &folder : c.folders)
            make_folders(prefix + folder);

        find_data_dir_for((prefix + c.program).c_str());
        EXPECT_EQ(std::string(data_dir()), prefix + c.expected);
        EXPECT_EQ(std::string(data_file("gfx/chips.T8")), prefix + c.expected + "gfx/chips.T8");
    }
}

// A file called Data is not a data directory.
TEST_F(DataPathTest, AFileNamedDataBesideTheProgramIsPassedOver)
{
    std::string prefix = scratch_path("file_named_data") + "/";
    make_folders(prefix + "games");
    make_folders(prefix + "share/games/quorbilatrixon/Data");
    write_file(prefix + "games/Data", {1});
    find_data_dir_for((prefix + "games/quorbilatrixon").c_str());
    EXPECT_EQ(std::string(data_dir()), prefix + "share/games/quorbilatrixon/Data/");
}

// A program path longer than any path buffer gives a short relative name, never a cut one.
TEST_F(DataPathTest, OverlongProgramPathIsNotCut)
{
    std::string program = "/" + std::string(DATA_PATH_MAX + 10, 'x') + "/quorbilatrixon";
    find_data_dir_for(program.c_str());
    EXPECT_EQ(std::string(data_dir()), "Data/");
}

} // namespace
