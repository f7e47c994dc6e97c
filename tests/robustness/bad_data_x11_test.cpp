// bad_data_x11_test.cpp -- the real program in a real window on a spoiled data directory,
// played with xdrive. Run under a private X server (with_xvfb.sh).
//
// A picture the round or the table needs ends the program with the loader's message. Sounds,
// music and the icon that cannot be read leave the game silent or without icon, and a round
// played through to the table ends normally with the result kept. scores.dat in every bad
// shape: never a crash, the result kept wherever the file can be written, one line on
// standard error where it cannot.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "game_run.h"
#include "session_script.h"
#include "spoil.h"

static const char *const NORMAL_END = "System init Ok.\n   Entering game...\n\nThanks for Playing\n";

static std::string scores_path(const std::string &folder) { return data_path(folder, "scores.dat"); }
static std::string player_scores_path(const std::string &folder)
{
    return player_home(folder) + "data/quorbilatrixon/scores.dat";
}

// The normal start-up and farewell around exactly one line that names the score file.
static void expect_one_failed_save_line(const GameRun &run)
{
    const std::string head = "System init Ok.\n   Entering game...\n";
    const std::string tail = "\nThanks for Playing\n";
    ASSERT_GE(run.err.size(), head.size() + tail.size()) << run.err;
    EXPECT_EQ(run.err.substr(0, head.size()), head) << run.err;
    EXPECT_EQ(run.err.substr(run.err.size() - tail.size()), tail) << run.err;
    std::string middle = run.err.substr(head.size(), run.err.size() - head.size() - tail.size());
    EXPECT_EQ(std::count(middle.begin(), middle.end(), '\n'), 1) << "not one line: " << middle;
    EXPECT_NE(middle.find("scores.dat"), std::string::npos) << middle;
    ::testing::Test::RecordProperty("save_failure", middle);
}

// ---------------------------------------------------------------- pictures of the round and table

class BadLatePicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(BadLatePicture, EndsWithTheLoadersMessageAndTouchesNothing)
{
    const PictureCase &c = GetParam();
    std::string folder = spoiled_picture_folder("late-picture", c);
    Tree before = tree_of(folder);

    // The table's font is first needed by SCORES, the others by PLAY.
    int for_table = strcmp(c.file, "fonts/score2.T8") == 0;
    GameRun run = run_driven(folder, for_table ? open_scores_and_wait() : open_round_and_wait());
    expect_loader_failure(run, folder, before);
    EXPECT_TRUE(run.driver_ok);
    EXPECT_EQ(tree_of(player_home(folder)).size(), 0u) << "files made for the player";
}

INSTANTIATE_TEST_SUITE_P(Files, BadLatePicture,
                         ::testing::ValuesIn(picture_cases({"gfx/chips.T8", "fonts/score.T8", "fonts/bonus.T8",
                                                            "fonts/score2.T8"},
                                                           {PICTURE_MISSING, PICTURE_CUT_IN_PIXELS, PICTURE_ZERO_WIDTH,
                                                            PICTURE_HUGE_HEIGHT, PICTURE_DIRECTORY})),
                         picture_case_name);

// ---------------------------------------------------------------- sounds, music and icon

struct MediaCase {
    const char *group; // "sounds": every WAV at once; "music"; "icon"
    MediaFault fault;
};

class BadMedia : public ::testing::TestWithParam<MediaCase> {};

TEST_P(BadMedia, GameRunsOnAndKeepsTheResult)
{
    const MediaCase &c = GetParam();
    std::string folder = game_folder("media", 1);
    std::vector<const char *> files;
    if (strcmp(c.group, "sounds") == 0)
        files = {"sounds/option.wav", "sounds/touch.wav", "sounds/match.wav", "sounds/nomatch.wav", "sounds/combo.wav"};
    else if (strcmp(c.group, "music") == 0)
        files = {"music/ingame.s3m"};
    else
        files = {"gfx/icon.bmp"};
    for (const char *file : files)
        spoil_media(data_path(folder, file), c.fault);
    write_file(scores_path(folder), score_bytes(beatable_rows()));
    Tree before = tree_of(folder);

    GameRun run = run_driven(folder, short_session());
    EXPECT_EQ(run.err, NORMAL_END);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.driver_ok);

    // The round was played as scripted: the two pairs' 50 points took the last row.
    Tree after = tree_of(folder);
    after.erase("Data/scores.dat");
    before.erase("Data/scores.dat");
    EXPECT_EQ(tree_difference(before, after), "");
    EXPECT_EQ(table_difference(with_result(beatable_rows(), 9, SHORT_SESSION_SCORE),
                               score_rows(read_all(scores_path(folder))), 9), "");
}

static std::vector<MediaCase> media_cases(void)
{
    std::vector<MediaCase> cases;
    for (const char *group : {"sounds", "music", "icon"})
        for (int fault = MEDIA_MISSING; fault <= MEDIA_TRUNCATED; fault++)
            cases.push_back({group, (MediaFault)fault});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Files, BadMedia, ::testing::ValuesIn(media_cases()),
                         [](const ::testing::TestParamInfo<MediaCase> &info) {
                             return std::string(info.param.group) + "_" + media_fault_name(info.param.fault);
                         });

// ---------------------------------------------------------------- scores.dat

class BadScoreFile : public ::testing::Test {
protected:
    std::string folder;
    void SetUp() override { folder = game_folder("scores", 1); }
    void TearDown() override { shell("chattr -R -i '" + folder + "' '" + player_home(folder) + "' 2>/dev/null"); }

    // Runs the session and checks the normal end, a saved table and no file for the player.
    void expect_kept(const std::string &session, const Rows &want, int result_row)
    {
        GameRun run = run_driven(folder, session);
        EXPECT_EQ(run.err, NORMAL_END);
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(run.driver_ok);
        EXPECT_EQ(table_difference(want, score_rows(read_all(scores_path(folder))), result_row), "");
        EXPECT_EQ(tree_of(player_home(folder)).size(), 0u) << "files made for the player";
    }
};

TEST_F(BadScoreFile, MissingFileIsMadeWithTheResult)
{
    remove(scores_path(folder).c_str());
    expect_kept(long_session(), with_result(default_rows(), 9, LONG_SESSION_SCORE), 9);
    EXPECT_EQ(read_all(scores_path(folder)).size(), (size_t)SCORE_FILE_SIZE);
}

TEST_F(BadScoreFile, EmptyFileIsFilledWithTheDefaultRowsAndTheResult)
{
    write_file(scores_path(folder), {});
    expect_kept(long_session(), with_result(default_rows(), 9, LONG_SESSION_SCORE), 9);
    EXPECT_EQ(read_all(scores_path(folder)).size(), (size_t)SCORE_FILE_SIZE);
}

TEST_F(BadScoreFile, ShortFileKeepsItsWholeRowsAndGrowsToTen)
{
    // Two whole rows and seven bytes of a third: the third and later rows are the defaults.
    Rows two = {make_row("FIRST", 100, 5000), make_row("LAST", 65535, 0)};
    std::vector<unsigned char> bytes = score_bytes(two);
    bytes.insert(bytes.end(), 7, 'Z');
    write_file(scores_path(folder), bytes);

    Rows read = default_rows();
    read[0] = two[0];
    read[1] = two[1];
    expect_kept(short_session(), with_result(read, 1, SHORT_SESSION_SCORE), 1);
    EXPECT_EQ(read_all(scores_path(folder)).size(), (size_t)SCORE_FILE_SIZE);
}

TEST_F(BadScoreFile, LongerFileKeepsEveryByteAfterTheTable)
{
    std::vector<unsigned char> bytes = score_bytes(beatable_rows());
    std::vector<unsigned char> tail(23, 0xC3);
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    write_file(scores_path(folder), bytes);

    expect_kept(short_session(), with_result(beatable_rows(), 9, SHORT_SESSION_SCORE), 9);
    std::vector<unsigned char> after = read_all(scores_path(folder));
    ASSERT_EQ(after.size(), bytes.size());
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), after.end() - tail.size()));
}

// Root may write a file without write bits; the game may also leave such a file alone and
// keep the table in the player's own data folder. Either way the result must be kept once.
TEST_F(BadScoreFile, ReadOnlyFileForRootKeepsTheResult)
{
    std::vector<unsigned char> start = score_bytes(beatable_rows());
    write_file(scores_path(folder), start);
    chmod(scores_path(folder).c_str(), 0444);

    GameRun run = run_driven(folder, short_session());
    EXPECT_EQ(run.err, NORMAL_END);
    EXPECT_EQ(run.status, 0);
    Rows want = with_result(beatable_rows(), 9, SHORT_SESSION_SCORE);
    std::vector<unsigned char> installed = read_all(scores_path(folder));
    std::vector<unsigned char> own = read_all(player_scores_path(folder));
    if (installed == start) {
        EXPECT_EQ(table_difference(want, score_rows(own), 9), "") << "kept in neither place";
    } else {
        EXPECT_EQ(table_difference(want, score_rows(installed), 9), "");
        EXPECT_TRUE(own.empty()) << "kept twice";
    }
}

// Another player may not write root's read-only file, nor make a folder of their own (their
// home is not theirs): the save fails and says so once. The result beats the default rows too,
// in case the game reads the table from where it would keep the player's own.
TEST_F(BadScoreFile, ReadOnlyFileForAnotherPlayerFailsInOneLine)
{
    std::vector<unsigned char> start = score_bytes(beatable_rows());
    write_file(scores_path(folder), start);
    chmod(scores_path(folder).c_str(), 0444);
    Tree before = tree_of(folder);

    GameRun run = run_driven(folder, long_session(), "setpriv --reuid=65534 --regid=65534 --clear-groups --");
    ASSERT_TRUE(run.driver_ok) << run.err;
    expect_one_failed_save_line(run);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(tree_difference(before, tree_of(folder)), "");
    EXPECT_EQ(tree_of(player_home(folder)).size(), 0u);
}

// An immutable file refuses even root. With the player's data home immutable too, there is
// nowhere to keep the table: one line, and nothing changes. The long session's result beats
// the default rows as well, for the same reason as above.
TEST_F(BadScoreFile, ImmutableFileFailsInOneLine)
{
    std::vector<unsigned char> start = score_bytes(beatable_rows());
    write_file(scores_path(folder), start);
    std::string data_home = player_home(folder) + "data";
    mkdir(data_home.c_str(), 0755);
    if (shell("chattr +i '" + scores_path(folder) + "' '" + data_home + "' 2>/dev/null") != 0)
        GTEST_SKIP() << "this file system has no immutable files";
    Tree before = tree_of(folder);

    GameRun run = run_driven(folder, long_session());
    expect_one_failed_save_line(run);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(tree_difference(before, tree_of(folder)), "");
    EXPECT_EQ(tree_of(data_home).size(), 0u);
}

TEST_F(BadScoreFile, DirectoryInItsPlaceFailsInOneLine)
{
    remove(scores_path(folder).c_str());
    mkdir(scores_path(folder).c_str(), 0755);
    Tree before = tree_of(folder);

    GameRun run = run_driven(folder, long_session());
    expect_one_failed_save_line(run);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(tree_difference(before, tree_of(folder)), "");
}

// A file that reads as endless zero bytes and takes no byte written: every row is 0 points
// in 0 seconds, so 50 points take row 0, and the full disk shows when the file is closed.
TEST_F(BadScoreFile, FullDiskFailsInOneLine)
{
    remove(scores_path(folder).c_str());
    ASSERT_EQ(symlink("/dev/full", scores_path(folder).c_str()), 0);
    Tree before = tree_of(folder);

    GameRun run = run_driven(folder, short_session());
    expect_one_failed_save_line(run);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(tree_difference(before, tree_of(folder)), "");
}
