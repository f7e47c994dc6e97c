// wav_files_test.cpp -- the sound effects' format, length, level and edges; same bytes every run
#include "audio_scratch.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "audio/audio.h"

// Checks generated audio in two ways: five sound effects are read from the data folder and
// measured, and the writers are run directly into scratch folders. Each table row carries a path
// and its permitted duration into one parameterised test, which parses the file, checks its
// header, then walks the interleaved samples. The remaining tests call the sound and music writers
// themselves, comparing two runs byte for byte and expecting -1 when the target folder cannot
// exist.
struct EffectCase {
    const char *file;
    double min_seconds, max_seconds;
};

// Lengths that fit the moment: a tick and a click are over at once, the chime rings a
// little, the fanfare fills part of the three-second celebration.
static const EffectCase EFFECT_CASES[] = {
    {"sounds/option.wav", 0.03, 0.25}, {"sounds/touch.wav", 0.03, 0.25},
    {"sounds/match.wav", 0.3, 1.2},    {"sounds/nomatch.wav", 0.2, 1.0},
    {"sounds/combo.wav", 1.0, 2.0},
};

// GoogleTest prints a parameter through this operator, so a failing case shows its path.
static std::ostream &operator<<(std::ostream &out, const EffectCase &c)
{
    return out << c.file;
}

class EffectFile : public ::testing::TestWithParam<EffectCase> {};

TEST_P(EffectFile, IsPcm16At44100WithinLengthLevelAndEdges)
{
    const EffectCase &c = GetParam();
    WavFile wav;
    std::vector<uint8_t> bytes = read_all(generated_data_dir() + c.file);
    ASSERT_FALSE(bytes.empty()) << c.file;
    ASSERT_EQ("", parse_wav(bytes, &wav)) << c.file;

    EXPECT_EQ(1, wav.format) << "PCM";
    EXPECT_EQ(44100, wav.rate);
    EXPECT_EQ(16, wav.bits);
    ASSERT_TRUE(wav.channels == 1 || wav.channels == 2);
    EXPECT_EQ(wav.channels * 2, wav.block_align);
    EXPECT_EQ(wav.rate * wav.block_align, wav.byte_rate);
    ASSERT_EQ(0u, wav.samples.size() % wav.channels);

    double seconds = (double)wav.samples.size() / wav.channels / wav.rate;
    EXPECT_GE(seconds, c.min_seconds);
    EXPECT_LE(seconds, c.max_seconds);

    int peak = 0;
    for (int16_t s : wav.samples)
        peak = std::max(peak, abs(s));
    EXPECT_LT(peak, 32767 * 95 / 100) << "too close to full scale";
    EXPECT_GT(peak, 32767 / 10) << "barely audible";

    // No click: the sound rises from zero over its first quarter millisecond and has
    // faded below -50 dBFS over its last two milliseconds.
    size_t frames = wav.samples.size() / wav.channels;
    for (int ch = 0; ch < wav.channels; ch++) {
        EXPECT_LE(abs(wav.samples[ch]), 64) << "first sample";
        EXPECT_LE(abs(wav.samples[wav.samples.size() - wav.channels + ch]), 64) << "last sample";
        for (size_t i = 0; i < 11; i++)
            EXPECT_LT(abs(wav.samples[i * wav.channels + ch]), 32768 / 20) << "starts with a jump";
        for (size_t i = frames - 88; i < frames; i++)
            EXPECT_LT(abs(wav.samples[i * wav.channels + ch]), 104) << "ends without fading";
    }
}

INSTANTIATE_TEST_SUITE_P(Sounds, EffectFile, ::testing::ValuesIn(EFFECT_CASES),
                         [](const ::testing::TestParamInfo<EffectCase> &info) {
                             // Test names cannot contain slashes or dots, so "sounds/option.wav"
                             // becomes "option".
                             std::string name = info.param.file + 7; // after "sounds/"
                             return name.substr(0, name.find('.'));
                         });

TEST(AudioOutput, IsTheSameBytesOnEveryRun)
{
    std::string first = make_scratch_dir(), second = make_scratch_dir();
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    ASSERT_EQ(0, write_sounds(first.c_str()));
    ASSERT_EQ(0, write_music(first.c_str()));
    ASSERT_EQ(0, write_sounds(second.c_str()));
    ASSERT_EQ(0, write_music(second.c_str()));
    std::vector<std::string> files(EFFECT_FILES, EFFECT_FILES + 5);
    files.push_back(MODULE_FILE);
    for (const std::string &f : files) {
        std::vector<uint8_t> a = read_all(first + f), b = read_all(second + f);
        EXPECT_FALSE(a.empty()) << f;
        EXPECT_TRUE(a == b) << f << " differs between two runs";
    }
    remove_scratch_dir(first);
    remove_scratch_dir(second);
}

TEST(AudioOutput, ReportsAFolderItCannotCreate)
{
    // A regular file where the folder should go.
    std::string dir = make_scratch_dir();
    ASSERT_FALSE(dir.empty());
    std::string blocker = dir + "blocked";
    FILE *f = fopen(blocker.c_str(), "w");
    ASSERT_TRUE(f);
    fclose(f);
    // A regular file already holds this name, so no folder can be made there, whatever the user's
    // permissions.
    std::string inside = blocker + "/";
    EXPECT_EQ(-1, write_sounds(inside.c_str()));
    EXPECT_EQ(-1, write_music(inside.c_str()));
    remove_scratch_dir(dir);
}
