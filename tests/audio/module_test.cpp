// module_test.cpp -- music/ingame.s3m: the S3M layout, and what libopenmpt makes of it
#include "audio_scratch.h"
#include "openmpt_probe.h"

#include <gtest/gtest.h>
#include <string.h>

#include "audio/audio.h"

// The tune: eleven patterns of 64 rows, each row TUNE_SPEED ticks of 2.5 / TUNE_TEMPO s.
static const double INTENDED_SECONDS = 11 * 64 * TUNE_SPEED * 2.5 / TUNE_TEMPO;

// Read once, on the first call, which also makes generated_data_dir write the files if nothing has
// yet. The reference stays good for the whole process, so tests can hold it.
static const std::vector<uint8_t> &module_bytes(void)
{
    static std::vector<uint8_t> bytes = read_all(generated_data_dir() + MODULE_FILE);
    return bytes;
}

// Low byte first: 20 13 reads as 0x1320. There is no bounds check here, so callers assert the size
// beforehand.
static unsigned u16(const std::vector<uint8_t> &b, size_t at)
{
    return b[at] | b[at + 1] << 8;
}

static unsigned u32(const std::vector<uint8_t> &b, size_t at)
{
    return u16(b, at) | u16(b, at + 2) << 16;
}

TEST(ModuleLayout, HeaderOrdersAndChannels)
{
    const std::vector<uint8_t> &b = module_bytes();
    // Everything up to 0x60 is fixed header, with the 32 channel settings in its last 32 bytes and
    // the orders right after it. This must be an ASSERT, because the reads below index the vector
    // directly.
    ASSERT_GE(b.size(), 0x60u + 32);
    EXPECT_EQ(0x1a, b[0x1c]);
    EXPECT_EQ(16, b[0x1d]) << "type: S3M";
    EXPECT_EQ(0, memcmp(&b[0x2c], "SCRM", 4));
    EXPECT_EQ(0x1320u, u16(b, 0x28)) << "Cwt/v: Scream Tracker 3.20";
    EXPECT_EQ(2u, u16(b, 0x2a)) << "unsigned samples";
    EXPECT_EQ(TUNE_SPEED, b[0x31]);
    EXPECT_EQ(TUNE_TEMPO, b[0x32]);
    EXPECT_TRUE(b[0x33] & 0x80) << "stereo";
    EXPECT_EQ(252, b[0x35]) << "panning table present";

    unsigned orders = u16(b, 0x20), patterns = u16(b, 0x24);
    EXPECT_EQ(0u, orders % 2) << "even order count";
    unsigned played = 0;
    while (played < orders && b[0x60 + played] != 255) {
        EXPECT_LT(b[0x60 + played], patterns) << "order " << played;
        played++;
    }
    // The same eleven patterns that INTENDED_SECONDS multiplies out; a tune of another length
    // needs both changed.
    EXPECT_EQ(11u, played);
    EXPECT_LT(played, orders) << "the list closes with an end marker";
    for (unsigned i = played; i < orders; i++)
        EXPECT_EQ(255, b[0x60 + i]) << "only end markers after the last order";

    // Channels: distinct left (0-7) and right (8-15) settings, then unused (255).
    int used = 0, seen[16] = {};
    while (used < 32 && b[0x40 + used] != 255) {
        ASSERT_LT(b[0x40 + used], 16);
        // The post-increment yields the earlier count, so the first use of a setting passes and a
        // second fails. The ASSERT above keeps the index inside seen.
        EXPECT_FALSE(seen[b[0x40 + used]]++) << "channel setting used twice";
        used++;
    }
    EXPECT_GE(used, 4) << "melody, harmony, bass and drums";
    for (int c = used; c < 32; c++)
        EXPECT_EQ(255, b[0x40 + c]);
}

TEST(ModuleLayout, InstrumentsAndPackedPatternsStayInsideTheFile)
{
    const std::vector<uint8_t> &b = module_bytes();
    unsigned orders = u16(b, 0x20), instruments = u16(b, 0x22), patterns = u16(b, 0x24);
    int channels = 0;
    while (channels < 32 && b[0x40 + channels] != 255)
        channels++;
    // The pointer tables follow the order list directly: one 16-bit word per instrument, then one
    // per pattern.
    size_t pointers = 0x60 + orders;
    ASSERT_GE(instruments, 4u);

    for (unsigned i = 0; i < instruments; i++) {
        SCOPED_TRACE(testing::Message() << "instrument " << i + 1);
        // Pointers count 16-byte paragraphs, so a stored 0x0012 means file offset 0x120.
        size_t at = (size_t)u16(b, pointers + 2 * i) * 16;
        ASSERT_LE(at + 0x50, b.size());
        EXPECT_EQ(0, memcmp(&b[at + 0x4c], "SCRS", 4));
        EXPECT_EQ(1, b[at]) << "sampled instrument";
        unsigned length = u32(b, at + 0x10), begin = u32(b, at + 0x14), end = u32(b, at + 0x18);
        unsigned flags = b[at + 0x1f], c2spd = u32(b, at + 0x20);
        EXPECT_GT(length, 0u);
        EXPECT_LE(length, 64000u);
        EXPECT_LE(b[at + 0x1c], 64);
        EXPECT_EQ(0, b[at + 0x1e]) << "not packed";
        EXPECT_GT(c2spd, 0u);
        EXPECT_LE(c2spd, 65535u);
        // Loop points matter only when the loop flag is set. The end is exclusive, so it may equal
        // the length.
        if (flags & 1) {
            EXPECT_LT(begin, end);
            EXPECT_LE(end, length);
        }
        // The sample pointer has 24 bits, with its top byte stored ahead of the low word: 01, then
        // 0x0002, gives 0x10002 paragraphs, or offset 0x100020.
        size_t data = ((size_t)b[at + 0x0d] << 16 | u16(b, at + 0x0e)) * 16;
        // Length counts frames, not bytes, so 16-bit data takes twice the room.
        size_t bytes_per_frame = flags & 4 ? 2 : 1;
        EXPECT_LE(data + length * bytes_per_frame, b.size());
    }

    // Each pattern: its length word, then exactly 64 rows of packed cells.
    for (unsigned p = 0; p < patterns; p++) {
        SCOPED_TRACE(testing::Message() << "pattern " << p);
        size_t at = (size_t)u16(b, pointers + 2 * instruments + 2 * p) * 16;
        ASSERT_LE(at + 2, b.size());
        // The length word counts its own two bytes: a pattern of 64 empty rows is 64 zero bytes
        // with a length of 66.
        size_t end = at + u16(b, at), pos = at + 2;
        ASSERT_LE(end, b.size());
        int rows = 0;
        // Stops at whichever comes first, the 64th row or the end. The two checks after the loop
        // then catch a pattern with too few rows or with bytes left over.
        while (rows < 64 && pos < end) {
            // The low five bits name the channel and the top three say which fields follow. 0xE1
            // is channel 1 with note and instrument, volume, and command and info: six more bytes.
            int what = b[pos++];
            if (what == 0) {
                rows++;
                continue;
            }
            EXPECT_LT(what & 31, channels);
            if (what & 32) {
                int note = b[pos], instrument = b[pos + 1];
                // Octave in the high four bits, semitone in the low four, so 0x4B passes and 0x4C
                // does not. 254 is a note cut and 255 means no note.
                EXPECT_TRUE(note >= 254 || ((note & 15) < 12 && note >> 4 <= 7)) << note;
                EXPECT_LE(instrument, (int)instruments);
                pos += 2;
            }
            if (what & 64) {
                EXPECT_LE(b[pos], 64);
                pos++;
            }
            if (what & 128) {
                EXPECT_NE(2, b[pos]) << "no order jump: the tune must end, not loop";
                pos += 2;
            }
        }
        EXPECT_EQ(64, rows);
        EXPECT_EQ(end, pos) << "the length word covers the packed rows exactly";
    }
}

// The module is loaded once and shared by the tests of this suite. Loading may leave mod NULL, so
// each test asserts it before use.
class ModuleInLibopenmpt : public ::testing::Test {
protected:
    static openmpt_module *mod;
    static std::vector<std::string> messages;
    static void SetUpTestSuite() { mod = open_module(module_bytes(), &messages); }
    static void TearDownTestSuite()
    {
        if (mod)
            openmpt_module_destroy(mod);
        mod = NULL;
    }
};
openmpt_module *ModuleInLibopenmpt::mod;
std::vector<std::string> ModuleInLibopenmpt::messages;

TEST_F(ModuleInLibopenmpt, LoadsWithoutAWordAndEndsWhenIntended)
{
    ASSERT_TRUE(mod);
    for (const std::string &m : messages)
        ADD_FAILURE() << m;
    // Strings returned by libopenmpt belong to the caller and go back through openmpt_free_string,
    // after the last check that reads them.
    const char *warnings = openmpt_module_get_metadata(mod, "warnings");
    EXPECT_STREQ("", warnings);
    openmpt_free_string(warnings);
    // Taken for what its header says it is, and so played with Scream Tracker's own rules.
    const char *tracker = openmpt_module_get_metadata(mod, "tracker");
    // Compares just the 19 characters of the name and version, so any text libopenmpt adds after
    // them is accepted.
    EXPECT_EQ(0, strncmp(tracker, "Scream Tracker 3.20", 19)) << tracker;
    openmpt_free_string(tracker);

    double seconds = openmpt_module_get_duration_seconds(mod);
    EXPECT_GE(seconds, 60.0);
    EXPECT_NEAR(INTENDED_SECONDS, seconds, 2.0);
    EXPECT_EQ(1, openmpt_module_get_num_subsongs(mod)) << "one song, played once through";
    EXPECT_GE(openmpt_module_get_num_channels(mod), 4);
}

// Stretches across the tune: the intro, theme, bridge, breakdown and the last theme.
static const double LISTEN_AT[] = {0.0, 9.0, 25.0, 52.0, 66.0};

TEST_F(ModuleInLibopenmpt, PlaysAudiblyAtAModerateLevelWithoutClipping)
{
    ASSERT_TRUE(mod);
    for (double at : LISTEN_AT) {
        SCOPED_TRACE(testing::Message() << "at " << at << " s");
        std::vector<int16_t> pcm = render(mod, at, 3.0);
        // Two channels for 3 s at 44100 Hz make 264600 samples; fewer would mean the tune ran out
        // inside the stretch.
        ASSERT_EQ(2u * 3 * 44100, pcm.size());
        Level level = measure(pcm);
        EXPECT_GT(level.rms, 32768 * 0.02) << "not silent (above -34 dBFS)";
        EXPECT_LT(level.rms, 32768 * 0.15) << "moderate: the effects play over it (below -16 dBFS)";
        EXPECT_LT(level.peak, 32768 * 9 / 10);
        EXPECT_EQ(0, level.at_full_scale);
    }
}

TEST_F(ModuleInLibopenmpt, FadesOutBeforeItEnds)
{
    // So that the game's restart from the top follows a fade, not a note cut off mid-way.
    ASSERT_TRUE(mod);
    double seconds = openmpt_module_get_duration_seconds(mod);
    // The limit is about 65 on the 32768 scale, a tenth of the lowest level accepted as audible
    // above. Emptiness is ruled out first, as a level taken from no samples would prove nothing
    // about the fade.
    std::vector<int16_t> last = render(mod, seconds - 0.25, 0.25);
    ASSERT_FALSE(last.empty());
    EXPECT_LT(measure(last).rms, 32768 * 0.002);
}
