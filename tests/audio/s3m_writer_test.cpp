// s3m_writer_test.cpp -- the module writer: cells, orders and samples read back by libopenmpt
#include "audio_scratch.h"
#include "openmpt_probe.h"

#include <gtest/gtest.h>
#include <math.h>
#include <stdio.h>

#include "audio/audio.h"

enum { TEST_FRAMES = 1000, LOOP_START = 200 };

static S3mSong song;
static int16_t sine[TEST_FRAMES];

// One cell to put and then find again: pattern, row, channel and its contents.
struct CellCase {
    int pattern, row, channel;
    int note; // midi number, or S3M_NOTE_CUT / S3M_NO_NOTE
    int instrument, volume, command, info;
};

// Notes at both ends of the range, a cut, a volume alone, a command, the first and the
// last row and channel: each field of the packing scheme on its own and together.
static const CellCase CELLS[] = {
    {0, 0, 0, 60, 1, 64, 0, 0},
    {0, 5, 2, 71, 1, S3M_NO_VOLUME, 0, 0},
    {0, 63, 1, S3M_NOTE_CUT, 0, S3M_NO_VOLUME, 0, 0},
    {1, 0, 1, 24, 1, 10, 0, 0},
    {1, 17, 0, S3M_NO_NOTE, 0, 33, 0, 0},
    {1, 40, 2, 107, 1, 0, 1, 6}, // A06: speed 6, as it already is
    {1, 63, 2, 60, 1, S3M_NO_VOLUME, 0, 0},
};

static int read_cell(openmpt_module *mod, int pattern, int row, int channel, int what)
{
    return openmpt_module_get_pattern_row_channel_command(mod, pattern, row, channel, what);
}

class S3mWriter : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override
    {
        dir = make_scratch_dir();
        ASSERT_FALSE(dir.empty());
        clear_song(&song);
        for (int i = 0; i < TEST_FRAMES; i++)
            sine[i] = (int16_t)(12000 * sin(2.0 * M_PI * i / 50.0));
        snprintf(song.title, sizeof song.title, "writer test");
        song.channels = 3;
        song.pan[0] = 0, song.pan[1] = 15, song.pan[2] = 8;
        song.speed = 6;
        song.tempo = 125;
        song.global_volume = 64;
        song.master_volume = 48;
        S3mSample *s = &song.samples[0];
        snprintf(s->name, sizeof s->name, "sine");
        s->data = sine;
        s->frames = TEST_FRAMES;
        s->loop_start = LOOP_START;
        s->loop_end = TEST_FRAMES;
        s->volume = 50;
        s->c2spd = 8363;
        song.sample_count = 1;
        song.pattern_count = 2;
        song.order_count = 2;
        song.orders[0] = 1; // the second pattern plays first
        song.orders[1] = 0;
        for (const CellCase &c : CELLS) {
            S3mCell *cell = &song.patterns[c.pattern][c.row][c.channel];
            cell->note = c.note < S3M_NOTE_CUT ? s3m_note(c.note) : c.note;
            cell->instrument = c.instrument;
            cell->volume = c.volume;
            cell->command = c.command;
            cell->info = c.info;
        }
    }
    void TearDown() override { remove_scratch_dir(dir); }
};

TEST_F(S3mWriter, CellsOrdersAndSamplesReadBack)
{
    std::string path = dir + "test.s3m";
    ASSERT_EQ(0, write_s3m(path.c_str(), &song));
    std::vector<std::string> messages;
    openmpt_module *mod = open_module(read_all(path), &messages);
    ASSERT_TRUE(mod);
    for (const std::string &m : messages)
        ADD_FAILURE() << m;

    EXPECT_EQ(3, openmpt_module_get_num_channels(mod));
    EXPECT_EQ(2, openmpt_module_get_num_patterns(mod));
    EXPECT_EQ(1, openmpt_module_get_order_pattern(mod, 0));
    EXPECT_EQ(0, openmpt_module_get_order_pattern(mod, 1));
    ASSERT_EQ(1, openmpt_module_get_num_samples(mod));
    const char *name = openmpt_module_get_sample_name(mod, 0);
    EXPECT_STREQ("sine", name);
    openmpt_free_string(name);
    // Two patterns of 64 rows, each row 6 ticks of 2.5 / 125 s, then the end marker.
    EXPECT_NEAR(2 * 64 * 6 * 2.5 / 125, openmpt_module_get_duration_seconds(mod), 0.05);

    int filled[2][S3M_ROWS][3] = {};
    for (const CellCase &c : CELLS) {
        filled[c.pattern][c.row][c.channel] = 1;
        SCOPED_TRACE(testing::Message() << "pattern " << c.pattern << " row " << c.row
                                        << " channel " << c.channel);
        int p = c.pattern, r = c.row, ch = c.channel;
        int note = read_cell(mod, p, r, ch, OPENMPT_MODULE_COMMAND_NOTE);
        int instrument = read_cell(mod, p, r, ch, OPENMPT_MODULE_COMMAND_INSTRUMENT);
        int volume = read_cell(mod, p, r, ch, OPENMPT_MODULE_COMMAND_VOLUME);
        int effect = read_cell(mod, p, r, ch, OPENMPT_MODULE_COMMAND_EFFECT);
        int parameter = read_cell(mod, p, r, ch, OPENMPT_MODULE_COMMAND_PARAMETER);
        // libopenmpt counts notes from 1 = C-0, so middle C (ST3's C-4, midi 60) is 61.
        int expected_note = c.note == S3M_NO_NOTE ? 0 : c.note == S3M_NOTE_CUT ? 254 : c.note + 1;
        EXPECT_EQ(expected_note, note);
        EXPECT_EQ(c.instrument, instrument);
        if (c.volume != S3M_NO_VOLUME) {
            EXPECT_EQ(c.volume, volume);
        }
        EXPECT_EQ(c.command != 0, effect != 0);
        EXPECT_EQ(c.info, parameter);
    }
    // Every other cell stays empty: nothing leaked into a neighbouring row or channel.
    for (int p = 0; p < 2; p++)
        for (int r = 0; r < S3M_ROWS; r++)
            for (int ch = 0; ch < 3; ch++)
                if (!filled[p][r][ch]) {
                    EXPECT_EQ(0, read_cell(mod, p, r, ch, OPENMPT_MODULE_COMMAND_NOTE))
                        << p << " " << r << " " << ch;
                    EXPECT_EQ(0, read_cell(mod, p, r, ch, OPENMPT_MODULE_COMMAND_INSTRUMENT));
                }
    openmpt_module_destroy(mod);
}

// A song the format cannot hold is refused, and no file is left behind.
struct BadSong {
    const char *what;
    void (*spoil)(S3mSong *);
};

static const BadSong BAD_SONGS[] = {
    {"sample longer than Scream Tracker takes",
     [](S3mSong *s) { s->samples[0].frames = S3M_MAX_SAMPLE_FRAMES + 1; }},
    {"loop past the sample's end", [](S3mSong *s) { s->samples[0].loop_end = TEST_FRAMES + 1; }},
    {"order naming a missing pattern", [](S3mSong *s) { s->orders[1] = 2; }},
    {"more channels than sixteen", [](S3mSong *s) { s->channels = S3M_MAX_CHANNELS + 1; }},
    {"no samples", [](S3mSong *s) { s->sample_count = 0; }},
    {"no orders", [](S3mSong *s) { s->order_count = 0; }},
    {"sample rate past 16 bits", [](S3mSong *s) { s->samples[0].c2spd = 70000; }},
};

TEST_F(S3mWriter, RefusesWhatTheFormatCannotHold)
{
    for (const BadSong &bad : BAD_SONGS) {
        static S3mSong good;
        good = song;
        bad.spoil(&song);
        std::string path = dir + "bad.s3m";
        testing::internal::CaptureStderr();
        EXPECT_EQ(-1, write_s3m(path.c_str(), &song)) << bad.what;
        EXPECT_NE("", testing::internal::GetCapturedStderr()) << bad.what << ": says why";
        FILE *f = fopen(path.c_str(), "rb");
        EXPECT_FALSE(f) << bad.what;
        if (f)
            fclose(f);
        song = good;
    }
}
