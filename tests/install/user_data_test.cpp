// user_data_test.cpp -- the score file: in the data directory when it can be written, else the player's own
//
// The tests run as root, whom access() never refuses: a read-only scores.dat moves the table
// only because the game also looks at the file's write bits. HOME and XDG_DATA_HOME point into
// the scratch folder, so nothing here reaches the real home folder.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/game.h"
#include "headless.h"
#include "score_codec.h"
#include "scores/scores.h"

namespace {

bool exists(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

int mode_of(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? (int)(st.st_mode & 07777) : -1;
}

// A table that differs from every other one a test writes: ten rows named after tag.
std::vector<unsigned char> table_bytes(char tag, size_t size = SCORE_FILE_SIZE)
{
    std::vector<unsigned char> bytes(size);
    for (size_t i = 0; i < size; i++)
        bytes[i] = (unsigned char)(i % SCORE_RECORD_SIZE < NAME_LENGTH ? tag : i % 7);
    return bytes;
}

// The 15 bytes of one row, encoded by hand (score_codec.h).
std::vector<unsigned char> row_bytes(const char *name, int time, int score)
{
    return score_bytes({make_row(name, time, score)});
}

// Loads the table from wherever the game keeps it, puts one row on top and saves it.
void save_top_row(const char *name, int time, int score)
{
    load_score_table();
    ScoreEntry entry = make_row(name, time, score);
    set_score_row(0, &entry);
    save_score_table();
    free_table_font();
}

std::vector<unsigned char> top_row(const std::vector<unsigned char> &table)
{
    if (table.size() < SCORE_RECORD_SIZE)
        return {};
    return std::vector<unsigned char>(table.begin(), table.begin() + SCORE_RECORD_SIZE);
}

class UserDataTest : public HeadlessTest {
protected:
    std::string data; // the scratch data directory, ending in '/'
    std::string home; // this test's HOME

    void SetUp() override
    {
        HeadlessTest::SetUp();
        data = use_scratch_data_dir();
        keep_env("HOME", &had_home, &old_home);
        keep_env("XDG_DATA_HOME", &had_xdg, &old_xdg);
        home = fresh_folder("home");
        setenv("HOME", home.c_str(), 1);
        unsetenv("XDG_DATA_HOME");
    }

    void TearDown() override
    {
        chmod(data.c_str(), 0700); // so that the scratch folder can be cleared
        restore_env("HOME", had_home, old_home);
        restore_env("XDG_DATA_HOME", had_xdg, old_xdg);
        HeadlessTest::TearDown();
    }

    std::string installed() const { return data + "scores.dat"; }
    std::string players_file(const std::string &data_home) const
    {
        return data_home + "/quorbilatrixon/scores.dat";
    }
    std::string default_players_file() const { return players_file(home + "/.local/share"); }

    // As a package installs it: no write bit for anybody.
    void protect_installed_table(void) { ASSERT_EQ(chmod(installed().c_str(), 0444), 0); }

    static std::string fresh_folder(const std::string &name)
    {
        static int count;
        std::string path = scratch_path(name + std::to_string(++count));
        mkdir(path.c_str(), 0700);
        return path;
    }

private:
    bool had_home = false, had_xdg = false;
    std::string old_home, old_xdg;

    static void keep_env(const char *name, bool *had, std::string *value)
    {
        const char *v = getenv(name);
        *had = v != nullptr;
        *value = v ? v : "";
    }
    static void restore_env(const char *name, bool had, const std::string &value)
    {
        if (had)
            setenv(name, value.c_str(), 1);
        else
            unsetenv(name);
    }
};

TEST_F(UserDataTest, WritableTableStaysInTheDataDirectory)
{
    EXPECT_EQ(std::string(score_file_path()), installed());
    save_top_row("BUILD", 61, 700);
    EXPECT_EQ(top_row(read_all(installed())), row_bytes("BUILD", 61, 700));
    EXPECT_FALSE(exists(home + "/.local")) << "nothing is made in the player's folder";
}

// The first look makes the folders (private to the player) and copies the installed file
// byte for byte, bytes after the ten records included; later looks keep the player's file.
TEST_F(UserDataTest, ReadOnlyTableIsCopiedToThePlayersFolderOnce)
{
    std::vector<unsigned char> first = table_bytes('I', SCORE_FILE_SIZE + 20);
    write_file(installed(), first);
    protect_installed_table();

    EXPECT_EQ(std::string(score_file_path()), default_players_file());
    EXPECT_EQ(read_all(default_players_file()), first);
    for (const char *folder : {"/.local", "/.local/share", "/.local/share/quorbilatrixon"})
        EXPECT_EQ(mode_of(home + folder), 0700) << folder;

    std::vector<unsigned char> played = table_bytes('P');
    write_file(default_players_file(), played);
    EXPECT_EQ(std::string(score_file_path()), default_players_file());
    EXPECT_EQ(read_all(default_players_file()), played) << "seeded a second time";
}

TEST_F(UserDataTest, ExistingTableOfThePlayerIsNeverReplaced)
{
    protect_installed_table();
    std::string folder = home + "/.local/share/quorbilatrixon";
    for (const char *f : {"/.local", "/.local/share", "/.local/share/quorbilatrixon"})
        mkdir((home + f).c_str(), 0755);
    std::vector<unsigned char> mine = table_bytes('M', 40); // even a short, damaged one
    write_file(folder + "/scores.dat", mine);

    EXPECT_EQ(std::string(score_file_path()), folder + "/scores.dat");
    EXPECT_EQ(read_all(folder + "/scores.dat"), mine);
    EXPECT_EQ(mode_of(folder), 0755) << "an existing folder keeps its mode";
}

// A whole name entry: the new row goes into the player's table, the installed one is untouched.
TEST_F(UserDataTest, ASavedScoreLandsInThePlayersFolder)
{
    std::vector<unsigned char> zeros;
    for (int row = 0; row < NUM_SCORE_ROWS; row++) {
        std::vector<unsigned char> r = row_bytes("NOBODY", 0xffff, 0);
        zeros.insert(zeros.end(), r.begin(), r.end());
    }
    write_file(installed(), zeros);
    protect_installed_table();

    score = 130;
    round_time = 75.5;
    for (SDLKey key : {SDLK_a, SDLK_c, SDLK_e, SDLK_RETURN}) {
        SDL_Event e = {};
        e.type = SDL_KEYDOWN;
        e.key.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }
    enter_name();

    std::vector<unsigned char> expected = row_bytes("ACE", 75, 130);
    expected.insert(expected.end(), zeros.begin(), zeros.end() - SCORE_RECORD_SIZE);
    EXPECT_EQ(read_all(default_players_file()), expected);
    EXPECT_EQ(read_all(installed()), zeros);
}

// XDG_DATA_HOME when it is an absolute path, else HOME/.local/share.
TEST_F(UserDataTest, PlayersFolderFollowsTheXdgRules)
{
    std::string base = fresh_folder("xdg_cases");
    struct Case {
        const char *what;
        std::string xdg;      // "-" leaves it unset
        std::string home;     // HOME for this case
        std::string expected; // the player's data home
    };
    const std::string too_long = base + "/" + std::string(DATA_PATH_MAX, 'x');
    const Case cases[] = {
        {"absolute XDG_DATA_HOME", base + "/xdg1", base + "/h1", base + "/xdg1"},
        {"trailing slashes are dropped", base + "/xdg2//", base + "/h2", base + "/xdg2"},
        {"a relative XDG_DATA_HOME is ignored", "relative_xdg", base + "/h3", base + "/h3/.local/share"},
        {"an empty XDG_DATA_HOME is ignored", "", base + "/h4", base + "/h4/.local/share"},
        {"unset XDG_DATA_HOME", "-", base + "/h5/", base + "/h5/.local/share"},
        {"an XDG_DATA_HOME too long for a path", too_long, base + "/h6", base + "/h6/.local/share"},
        {"nested folders are all made", base + "/xdg7/a/b", base + "/h7", base + "/xdg7/a/b"},
    };
    protect_installed_table();
    std::vector<unsigned char> first = read_all(installed());
    char cwd[DATA_PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(base.c_str()), 0); // where a relative folder would wrongly be made
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.xdg == "-")
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", c.xdg.c_str(), 1);
        setenv("HOME", c.home.c_str(), 1);

        EXPECT_EQ(std::string(score_file_path()), players_file(c.expected));
        EXPECT_EQ(read_all(players_file(c.expected)), first);
    }
    EXPECT_FALSE(exists(base + "/relative_xdg")) << "a relative folder was made in the working folder";
    ASSERT_EQ(chdir(cwd), 0);
}

TEST_F(UserDataTest, TwoPlayersKeepSeparateTables)
{
    protect_installed_table();
    std::vector<unsigned char> first = read_all(installed());
    std::string ann = fresh_folder("ann"), bob = fresh_folder("bob");

    setenv("HOME", ann.c_str(), 1);
    save_top_row("ANN", 100, 1000);
    setenv("HOME", bob.c_str(), 1);
    EXPECT_EQ(read_all(score_file_path()), first) << "Bob starts from the installed table";
    save_top_row("BOB", 200, 2000);

    setenv("HOME", ann.c_str(), 1);
    load_score_table();
    free_table_font();
    EXPECT_EQ(score_table.scores[0], 1000);
    EXPECT_EQ(score_table.times[0], 100);
    EXPECT_EQ(top_row(read_all(players_file(bob + "/.local/share"))), row_bytes("BOB", 200, 2000));
    EXPECT_EQ(read_all(installed()), first);
}

// An installed data directory that cannot take a new file: the player's table starts from the
// game's default rows and is made by the first save.
TEST_F(UserDataTest, ReadOnlyDataDirectoryWithoutATable)
{
    remove(installed().c_str());
    ASSERT_EQ(chmod(data.c_str(), 0555), 0);

    EXPECT_EQ(std::string(score_file_path()), default_players_file());
    EXPECT_FALSE(exists(default_players_file())) << "nothing to copy yet";
    save_top_row("FIRST", 90, 400);

    std::vector<unsigned char> table = read_all(default_players_file());
    EXPECT_EQ(table.size(), (size_t)SCORE_FILE_SIZE);
    EXPECT_EQ(top_row(table), row_bytes("FIRST", 90, 400));
    EXPECT_FALSE(exists(installed()));
}

// No folder can be made for the player: the save says so in one line naming the player's
// file, the installed table is left alone and the game goes on.
TEST_F(UserDataTest, FailedSaveInThePlayersFolderIsOneLineAndTheInstalledTableStays)
{
    protect_installed_table();
    std::vector<unsigned char> first = read_all(installed());
    std::string blocker = scratch_path("not_a_folder");
    write_file(blocker, {1});
    setenv("XDG_DATA_HOME", (blocker + "/xdg").c_str(), 1);

    testing::internal::CaptureStderr();
    save_top_row("LOST", 10, 10);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(blocker + "/xdg/quorbilatrixon/scores.dat"), std::string::npos) << said;
    EXPECT_EQ(read_all(installed()), first);
}

// Without a folder of the player's, the installed rows are still the table that is shown.
TEST_F(UserDataTest, InstalledTableIsShownWhenThePlayersFolderCannotBeMade)
{
    std::vector<unsigned char> first = table_bytes('I');
    write_file(installed(), first);
    protect_installed_table();
    std::string blocker = scratch_path("not_a_folder_either");
    write_file(blocker, {1});
    setenv("XDG_DATA_HOME", (blocker + "/xdg").c_str(), 1);

    EXPECT_EQ(std::string(score_file_to_read()), installed());
    load_score_table();
    free_table_font();
    std::vector<unsigned char> shown(SCORE_RECORD_SIZE);
    ScoreEntry row0 = score_row(0);
    encode_score_record(&row0, shown.data());
    EXPECT_EQ(shown, std::vector<unsigned char>(first.begin(), first.begin() + SCORE_RECORD_SIZE));
}

} // namespace
