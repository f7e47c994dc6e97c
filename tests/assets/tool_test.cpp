// tool_test.cpp -- make_assets and t8png run as programs: same bytes every run, the player's
// scores.dat left alone, a first scores.dat that the game can really produce, round trips
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>

#include <set>

#include "asset_reader.h"
#include "score_codec.h"
#include "scores/scores.h"
#include "t8_fixture.h"

namespace {

const char *const DATA_FILES[] = {
    "gfx/menuback.T8", "gfx/chips.T8",     "gfx/icon.bmp",       "fonts/menu_a.T8",
    "fonts/menu_i.T8", "fonts/score.T8",   "fonts/bonus.T8",     "fonts/score2.T8",
    "sounds/option.wav", "sounds/touch.wav", "sounds/match.wav", "sounds/nomatch.wav",
    "sounds/combo.wav", "music/ingame.s3m", "scores.dat"};

std::string make_assets(const std::string &dir)
{
    return std::string(MAKE_ASSETS) + " '" + dir + "' 2>/dev/null";
}

class Tool : public ::testing::Test {
protected:
    static std::string first; // one fresh run, shared by the tests
    static void SetUpTestSuite()
    {
        first = scratch_path("first");
        ASSERT_EQ(shell(make_assets(first)), 0);
    }
};
std::string Tool::first;

TEST_F(Tool, WritesEveryFileAndTheSameBytesOnEveryRun)
{
    std::string second = scratch_path("second");
    ASSERT_EQ(shell(make_assets(second)), 0);
    for (const char *f : DATA_FILES) {
        SCOPED_TRACE(f);
        std::vector<uint8_t> a = read_all(first + "/" + f), b = read_all(second + "/" + f);
        EXPECT_FALSE(a.empty());
        EXPECT_TRUE(a == b) << "differs between two runs";
    }
}

// The player's results survive every rebuild, whatever the file holds.
TEST_F(Tool, NeverOverwritesAnExistingScoresDat)
{
    struct Case {
        const char *what;
        size_t size;
    } cases[] = {{"a played table", 150}, {"a longer file", 200}, {"an empty file", 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::string dir = scratch_path(std::string("kept_") + std::to_string(c.size));
        mkdir(dir.c_str(), 0700);
        std::vector<unsigned char> mine(c.size);
        for (size_t i = 0; i < c.size; i++)
            mine[i] = (unsigned char)(i * 7 + 1);
        write_file(dir + "/scores.dat", mine);
        ASSERT_EQ(shell(make_assets(dir)), 0);
        EXPECT_TRUE(read_all(dir + "/scores.dat") == std::vector<uint8_t>(mine.begin(), mine.end()));
        EXPECT_FALSE(read_all(dir + "/gfx/chips.T8").empty()); // the rest is written
    }
}

TEST_F(Tool, FailsWithoutAFolderItCanWrite)
{
    std::string blocker = scratch_path("a_file");
    write_file(blocker, {1, 2, 3});
    EXPECT_NE(shell(make_assets(blocker)), 0);            // a file where the folder should be
    EXPECT_NE(shell(make_assets(blocker + "/Data")), 0);  // a folder inside a file
    EXPECT_NE(shell(std::string(MAKE_ASSETS) + " 2>/dev/null"), 0); // no folder given
}

// Every score of a whole round: 16 pairs split into streaks, a streak's k-th pair (from 0)
// scoring 10 + 30 k.
std::set<int> whole_round_scores()
{
    std::set<int> reach[17]; // by pairs found so far
    reach[0].insert(0);
    for (int pairs = 0; pairs < 16; pairs++)
        for (int s : reach[pairs]) {
            int streak = 0;
            for (int n = 1; pairs + n <= 16; n++) {
                streak += 10 + 30 * (n - 1);
                reach[pairs + n].insert(s + streak);
            }
        }
    return reach[16];
}

TEST_F(Tool, FirstScoresDatIsTenRowsBestFirstWithReachableResults)
{
    std::vector<uint8_t> b = read_all(first + "/scores.dat");
    ASSERT_EQ(b.size(), 150u);
    std::vector<ScoreEntry> rows = score_rows(b);
    ASSERT_EQ(rows.size(), 10u);
    std::set<int> reachable = whole_round_scores();
    ASSERT_EQ(*reachable.rbegin(), 3760); // a single streak of all sixteen pairs
    for (size_t i = 0; i < rows.size(); i++) {
        SCOPED_TRACE(name_text(rows[i].name));
        EXPECT_TRUE(reachable.count(rows[i].score)) << rows[i].score << " cannot be scored";
        EXPECT_GE(rows[i].time, 60);
        EXPECT_LE(rows[i].time, 3600);
        EXPECT_NE(rows[i].name[0], ' ');
        for (char ch : rows[i].name) // capitals and spaces, as the name entry stores them
            EXPECT_TRUE((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == ' ');
        if (i > 0) {
            const ScoreEntry &up = rows[i - 1], &down = rows[i];
            EXPECT_TRUE(up.score > down.score || (up.score == down.score && up.time < down.time))
                << "row " << i << " is out of order";
        }
    }
    EXPECT_LT(rows[0].score, 3760 / 2); // room at the top
    EXPECT_LT(rows[9].score, 600);      // and a bottom row that a fair first round beats
}

// The game falls back on its own copy of these rows when the file is damaged: both agree.
TEST_F(Tool, FirstScoresDatMatchesTheGamesDefaultRows)
{
    std::vector<uint8_t> bytes = read_all(first + "/scores.dat");
    unsigned char expected[SCORE_FILE_SIZE];
    default_score_file(expected);
    ASSERT_EQ(bytes.size(), sizeof expected);
    EXPECT_EQ(0, memcmp(bytes.data(), expected, sizeof expected));
}

// T8 -> PNG -> T8 gives back the very same bytes.
TEST_F(Tool, ConverterRoundTripIsExact)
{
    const char *files[] = {"gfx/chips.T8", "fonts/score.T8", "gfx/menuback.T8"};
    for (const char *f : files) {
        SCOPED_TRACE(f);
        std::string png = scratch_path("round.png"), back = scratch_path("round.T8");
        ASSERT_EQ(shell(std::string(T8PNG) + " '" + first + "/" + f + "' '" + png + "'"), 0);
        ASSERT_EQ(shell(std::string(T8PNG) + " '" + png + "' '" + back + "'"), 0);
        EXPECT_TRUE(read_all(first + "/" + f) == read_all(back));
    }
}

// A true-colour PNG becomes a T8 picture: transparent and pure green pixels take the key,
// the others keep their colours.
TEST_F(Tool, ConverterKeysTransparentPixelsOfATrueColourPng)
{
    const int w = 4, h = 2;
    const uint8_t rgba[w * h * 4] = {
        255, 0, 0, 255,   0, 0, 255, 255,  0, 0, 0, 0,        0, 255, 0, 255,
        255, 255, 255, 255, 10, 20, 30, 10, 200, 150, 50, 255, 0, 250, 0, 255};
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = w;
    image.height = h;
    image.format = PNG_FORMAT_RGBA;
    std::string png = scratch_path("rgba.png"), t8 = scratch_path("rgba.T8");
    ASSERT_TRUE(png_image_write_to_file(&image, png.c_str(), 0, rgba, 0, nullptr));
    ASSERT_EQ(shell(std::string(T8PNG) + " '" + png + "' '" + t8 + "'"), 0);
    T8 out;
    ASSERT_TRUE(load_t8_file(t8, &out));
    ASSERT_EQ(out.width, w);
    ASSERT_EQ(out.height, h);
    const bool keyed[w * h] = {false, false, true, true, false, true, false, false};
    for (int i = 0; i < w * h; i++) {
        SCOPED_TRACE(i);
        T8::Colour c = out.at(i % w, i / w);
        if (keyed[i]) {
            EXPECT_TRUE(c.r == 0 && c.g == 255 && c.b == 0);
            continue;
        }
        EXPECT_FALSE(is_key(c)); // (0, 250, 0) stays visible: it is moved off the key
        EXPECT_NEAR(c.r, rgba[4 * i], 4);
        EXPECT_NEAR(c.g, rgba[4 * i + 1], 6);
        EXPECT_NEAR(c.b, rgba[4 * i + 2], 4);
    }
}

} // namespace
