// score_file_test.cpp -- scores.dat byte by byte: reading, writing in place, damaged files
#include "scores_fixture.h"

#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/app.h"

// Checks load_score_table and save_score_table against files built byte by byte. A test writes
// scores.dat, loads it, may change score_table, saves, and compares the bytes on disk with an
// expectation made without the game's encoder, apart from the default rows. A record is 15 bytes:
// ten of name, two of time and three of score, high byte first. Loading also loads table_font, so
// a test that loads again calls free_table_font in between, and the tear-down frees whatever is
// still loaded.
class ScoreFileTest : public ScoresTest {
protected:
    void TearDown() override
    {
        if (table_font)
            free_table_font();
        ScoresTest::TearDown();
    }
};

// Counts line ends, not lines of text: a message without its final newline counts as 0, so a test
// that expects 1 also demands the newline.
static int lines_in(const std::string &text)
{
    int n = 0;
    for (char c : text)
        n += c == '\n';
    return n;
}

static std::vector<unsigned char> default_bytes(void)
{
    // The buffer must have its full size beforehand, since default_score_file gets only a pointer
    // and cannot make it grow.
    std::vector<unsigned char> bytes(SCORE_FILE_SIZE);
    default_score_file(bytes.data());
    return bytes;
}

// Time 0x012C is 1 * 256 + 44 = 300 and score 0x000E10 is 14 * 256 + 16 = 3600. Only record 0 is
// replaced, so rows 1 and 9 show that the neighbours still read as the fixture wrote them.
TEST_F(ScoreFileTest, AceExampleReadsAndIsWrittenBackByteForByte)
{
    std::vector<unsigned char> file = read_scores();
    std::vector<unsigned char> ace = record_bytes("ACE", 0x01, 0x2C, 0x00, 0x0E, 0x10);
    ASSERT_EQ(ace.size(), (size_t)SCORE_RECORD_SIZE);
    std::copy(ace.begin(), ace.end(), file.begin());
    write_scores(file);

    load_score_table();
    EXPECT_EQ(name_text(score_table.names[0]), "ACE       ");
    EXPECT_EQ(score_table.times[0], 300);
    EXPECT_EQ(score_table.scores[0], 3600);
    EXPECT_EQ(name_text(score_table.names[1]), "BRAVO     ");
    EXPECT_EQ(score_table.times[9], 190);
    EXPECT_EQ(score_table.scores[9], 100);

    // Whatever the file holds by now, a save writes the table's bytes back.
    write_scores(std::vector<unsigned char>(SCORE_FILE_SIZE, 0));
    save_score_table();
    EXPECT_EQ(read_scores(), file);
}

// Each case takes one row, is saved, and is read back from the file. A time keeps its low 16 bits
// and a score its low 24, so 65536 + 300 comes back as 300 and 16777216 + 3600 as 3600.
TEST_F(ScoreFileTest, TimesAndScoresAreBigEndianAndKeepTheirLowBits)
{
    struct Case {
        int time, score;
        unsigned char bytes[5]; // time high, low; score high, middle, low
        int time_read, score_read;
    };
    const Case cases[] = {
        {255, 0, {0x00, 0xFF, 0x00, 0x00, 0x00}, 255, 0},
        {256, 1, {0x01, 0x00, 0x00, 0x00, 0x01}, 256, 1},
        {65535, 255, {0xFF, 0xFF, 0x00, 0x00, 0xFF}, 65535, 255},
        {300, 3600, {0x01, 0x2C, 0x00, 0x0E, 0x10}, 300, 3600},
        {1, 65536 + 2 * 256 + 3, {0x00, 0x01, 0x01, 0x02, 0x03}, 1, 65536 + 2 * 256 + 3},
        {0, 16777215, {0x00, 0x00, 0xFF, 0xFF, 0xFF}, 0, 16777215},
        {65536 + 300, 16777216 + 3600, {0x01, 0x2C, 0x00, 0x0E, 0x10}, 300, 3600}, // too big: low bits
    };
    // The cases fill rows 0 to n - 1 of the table, so there may be at most NUM_SCORE_ROWS of them.
    // The rows after them keep what the load gave them.
    const int n = sizeof cases / sizeof cases[0];

    load_score_table();
    for (int i = 0; i < n; i++) {
        score_table.times[i] = cases[i].time;
        score_table.scores[i] = cases[i].score;
    }
    save_score_table();
    std::vector<unsigned char> file = read_scores();
    ASSERT_EQ(file.size(), (size_t)SCORE_FILE_SIZE);
    for (int i = 0; i < n; i++) {
        SCOPED_TRACE("case " + std::to_string(i));
        // Bytes 10 to 14 of a record follow the name: for row 1 these are file offsets 25 to 29.
        for (int k = 0; k < 5; k++)
            EXPECT_EQ(file[SCORE_RECORD_SIZE * i + NAME_LENGTH + k], cases[i].bytes[k]) << "byte " << k;
    }

    // Frees the font of the first load before the second one loads it again. The reload matters
    // because score_table still holds the oversized numbers set above.
    free_table_font();
    load_score_table();
    for (int i = 0; i < n; i++) {
        EXPECT_EQ(score_table.times[i], cases[i].time_read) << "case " << i;
        EXPECT_EQ(score_table.scores[i], cases[i].score_read) << "case " << i;
    }
}

// 0xFF is the byte that shows the difference: taken as a signed char it is -1 and would make the
// numbers negative, instead of 65535 (two bytes) and 16777215 (three).
TEST_F(ScoreFileTest, BytesAreNeverSignExtended)
{
    write_scores(std::vector<unsigned char>(SCORE_FILE_SIZE, 0xFF));
    load_score_table();
    for (int row = 0; row < NUM_SCORE_ROWS; row++) {
        EXPECT_EQ(score_table.times[row], 65535) << "row " << row;
        EXPECT_EQ(score_table.scores[row], 16777215) << "row " << row;
        for (int j = 0; j < NAME_LENGTH; j++)
            EXPECT_EQ(score_table.names[row][j], 0xFF) << "row " << row << " byte " << j;
    }
}

// Every byte value, zero and 128 and above among them, survives a read and a write; so does
// whatever follows the ten records, also when a row has changed.
TEST_F(ScoreFileTest, RoundTripKeepsEveryByteAndTheTailOfALongerFile)
{
    std::vector<unsigned char> file(SCORE_FILE_SIZE + 50);
    // As 73 is odd, no two of these 200 bytes are equal, so a byte that is moved, swapped or lost
    // changes the comparison.
    for (size_t i = 0; i < file.size(); i++)
        file[i] = (unsigned char)(i * 73 + 5);
    write_scores(file);

    load_score_table();
    EXPECT_EQ(score_table.names[0][0], 5);
    EXPECT_EQ(score_table.names[1][7], (unsigned char)((15 + 7) * 73 + 5)); // 0x8B
    save_score_table();
    EXPECT_EQ(read_scores(), file);

    score_table.scores[3] = 0x123456;
    save_score_table();
    std::vector<unsigned char> expected = file;
    // The score starts 12 bytes into its record, after the name and time. Row 3 begins at offset
    // 45, so only offsets 57 to 59 may change, and the 50 bytes past the tenth record must stay.
    expected[3 * SCORE_RECORD_SIZE + 12] = 0x12;
    expected[3 * SCORE_RECORD_SIZE + 13] = 0x34;
    expected[3 * SCORE_RECORD_SIZE + 14] = 0x56;
    EXPECT_EQ(read_scores(), expected);
}

TEST_F(ScoreFileTest, FontIsLoadedWithTheGreenKeyAndFreed)
{
    load_score_table();
    ASSERT_NE(table_font, nullptr);
    EXPECT_TRUE(table_font->flags & SDL_SRCCOLORKEY);
    // The key is compared as a pixel of the font's own format, because SDL stores it that way and
    // not as red, green and blue.
    EXPECT_EQ(table_font->format->colorkey, SDL_MapRGB(table_font->format, 0, 255, 0));
    EXPECT_EQ(table_font->w, TEST_GLYPH_W * 91);
    free_table_font();
    EXPECT_EQ(table_font, nullptr);
}

TEST_F(ScoreFileTest, MissingFontEndsTheProgramWithTheLoadersMessage)
{
    // The font goes before EXPECT_EXIT, which runs the load in a child process and matches the
    // message against its standard error. WIFEXITED accepts any exit status but not death by a
    // signal.
    remove(data_file("fonts/score2.T8"));
    EXPECT_EXIT(load_score_table(), [](int status) { return WIFEXITED(status); }, "can't read from file");
}

// The rows shipped with the game: best first, names of ten printable characters.
TEST(DefaultScores, AreOrderedBestFirstAndEncodeToTheFirstFile)
{
    std::vector<unsigned char> bytes = default_bytes();
    for (int row = 0; row < NUM_SCORE_ROWS; row++) {
        ScoreEntry e = default_score_row(row);
        // The range runs from the space (32) to 'Z' (90), so lower-case letters fail as well as
        // control bytes.
        for (int j = 0; j < NAME_LENGTH; j++)
            EXPECT_TRUE(e.name[j] >= 32 && e.name[j] <= 'Z') << "row " << row;
        EXPECT_EQ(bytes[row * SCORE_RECORD_SIZE + 10] * 256 + bytes[row * SCORE_RECORD_SIZE + 11], e.time);
        if (row > 0) {
            ScoreEntry above = default_score_row(row - 1);
            // With equal scores the shorter time stands higher, and equal times are allowed too.
            EXPECT_TRUE(above.score > e.score || (above.score == e.score && above.time <= e.time))
                << "row " << row;
        }
    }
}

// A damaged or missing file: the rows it cannot give come from the defaults, and a save puts
// a whole file back.
TEST_F(ScoreFileTest, ShortOrMissingFileFallsBackOnTheDefaultRows)
{
    const std::vector<unsigned char> full = read_scores();
    const std::vector<unsigned char> defaults = default_bytes();
    struct Case {
        const char *what;
        int length;     // bytes of the fixture's file kept; -1 removes the file
        int rows_kept;  // rows that still come from the file
    };
    // A record counts only when it is complete. 40 bytes hold two records (30 bytes) and the ten
    // name bytes of a third, yet row 2 comes wholly from the defaults; one byte short of ten
    // records keeps nine.
    const Case cases[] = {
        {"missing", -1, 0},
        {"empty", 0, 0},
        {"two rows and part of a third", 40, 2},
        {"one byte short", SCORE_FILE_SIZE - 1, 9},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.length < 0)
            remove(scores_path().c_str());
        else
            write_scores(std::vector<unsigned char>(full.begin(), full.begin() + c.length));

        load_score_table();
        for (int row = 0; row < NUM_SCORE_ROWS; row++) {
            ScoreEntry want = row < c.rows_kept ? rows[row] : default_score_row(row);
            EXPECT_EQ(name_text(score_table.names[row]), name_text(want.name)) << "row " << row;
            EXPECT_EQ(score_table.times[row], want.time) << "row " << row;
            EXPECT_EQ(score_table.scores[row], want.score) << "row " << row;
        }
        save_score_table();
        free_table_font();

        // The saved file is spliced at a record border: for the 40-byte case, bytes 0 to 29 from
        // the fixture and 30 to 149 from the defaults.
        std::vector<unsigned char> expected(full.begin(), full.begin() + c.rows_kept * SCORE_RECORD_SIZE);
        expected.insert(expected.end(), defaults.begin() + c.rows_kept * SCORE_RECORD_SIZE, defaults.end());
        EXPECT_EQ(read_scores(), expected);
    }
}

TEST_F(ScoreFileTest, FailedSaveIsOneLineOnStandardErrorAndTheGameGoesOn)
{
    struct Case {
        const char *what;
        void (*spoil)(void);
    };
    // The three ways fail at different points. A folder or a missing directory cannot be opened
    // for writing, while /dev/full opens and then refuses the data, an error that buffered output
    // may report as late as the flush or close.
    const Case cases[] = {
        {"scores.dat is a folder",
         [] {
             remove(scores_path().c_str());
             mkdir(scores_path().c_str(), 0700);
         }},
        {"the disk is full",
         [] {
             remove(scores_path().c_str());
             ASSERT_EQ(symlink("/dev/full", scores_path().c_str()), 0);
         }},
        {"the data directory is gone", [] { set_data_dir(scratch_path("no-such-folder").c_str()); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new start for each case, as the one before has spoiled its directory or pointed the
        // game at another.
        use_scratch_data_dir();
        install_test_font();
        write_score_rows(rows);
        load_score_table();
        // Comes after the load, so that the save is what meets the damage.
        c.spoil();

        testing::internal::CaptureStderr();
        save_score_table();
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(lines_in(said), 1) << said;
        EXPECT_NE(said.find("scores.dat"), std::string::npos) << said;
        free_table_font();
    }
}
