// mixer_test.cpp -- the sounds and the music through SDL_mixer, opened as the game opens it
#include "audio_scratch.h"
#include "openmpt_probe.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include "audio/audio.h"

static const double INTENDED_SECONDS = 11 * 64 * TUNE_SPEED * 2.5 / TUNE_TEMPO;
enum { BYTES_PER_FRAME = 4 }; // 16-bit stereo

// SDL's disk driver writes what the mixer produces to a file, pausing only 1 ms between
// buffers (of 46 ms), so the whole tune is heard and measured in a few seconds. Without
// any pause the mixing thread would hold the audio lock nearly all the time and starve
// the test's own calls.
class Mixer : public ::testing::Test {
protected:
    static std::string raw_path;
    static int opened;
    static void SetUpTestSuite()
    {
        raw_path = generated_data_dir() + "mixer.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", raw_path.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "1", 1);
        opened = SDL_Init(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, AUDIO_S16MSB, 2, 2048) == 0;
    }
    static void TearDownTestSuite()
    {
        Mix_CloseAudio();
        SDL_Quit();
    }
    static long raw_size(void)
    {
        struct stat st;
        return stat(raw_path.c_str(), &st) == 0 ? (long)st.st_size : -1;
    }
};
std::string Mixer::raw_path;
int Mixer::opened;

TEST_F(Mixer, EffectsLoadAsChunksOfTheirFullLength)
{
    ASSERT_TRUE(opened) << SDL_GetError();
    for (const char *file : EFFECT_FILES) {
        std::string path = generated_data_dir() + file;
        WavFile wav;
        ASSERT_EQ("", parse_wav(read_all(path), &wav)) << file;
        Mix_Chunk *chunk = Mix_LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
        ASSERT_TRUE(chunk) << file << ": " << Mix_GetError();
        // Same rate as the device: only the channel count changes, nothing is lost.
        EXPECT_EQ(wav.samples.size() / wav.channels * BYTES_PER_FRAME, chunk->alen) << file;
        EXPECT_EQ(1, Mix_PlayChannel(1, chunk, 0)) << file;
        Mix_HaltChannel(1);
        Mix_FreeChunk(chunk);
    }
}

TEST_F(Mixer, ModulePlaysOnceThroughAndEndsOnItsOwn)
{
    ASSERT_TRUE(opened) << SDL_GetError();
    int rate = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_TRUE(Mix_QuerySpec(&rate, &format, &channels));
    ASSERT_EQ(44100, rate);
    ASSERT_EQ(AUDIO_S16MSB, format);
    ASSERT_EQ(2, channels);

    std::string path = generated_data_dir() + MODULE_FILE;
    Mix_Music *music = Mix_LoadMUS(path.c_str());
    ASSERT_TRUE(music) << Mix_GetError();
    long start = raw_size();
    ASSERT_EQ(0, Mix_PlayMusic(music, 0));
    EXPECT_EQ(1, Mix_PlayingMusic());

    // The game restarts the music when it stops: it must stop, once, at its end. The
    // bounds keep a tune that never ends from filling the disk.
    long limit = start + (long)(2 * INTENDED_SECONDS * 44100 * BYTES_PER_FRAME);
    Uint32 began = SDL_GetTicks();
    while (Mix_PlayingMusic() && SDL_GetTicks() - began < 40000 && raw_size() < limit)
        SDL_Delay(5);
    ASSERT_EQ(0, Mix_PlayingMusic()) << "still playing after twice its length";
    long end = raw_size();
    Mix_FreeMusic(music);
    double heard = (double)(end - start) / BYTES_PER_FRAME / 44100;
    EXPECT_NEAR(INTENDED_SECONDS, heard, 2.0);

    // What the mixer wrote: big-endian, as asked for. The disk driver goes on writing
    // silence after the tune, so only the tune's own bytes are read.
    std::vector<uint8_t> raw = read_span(raw_path, start, end - start);
    ASSERT_EQ(end - start, (long)raw.size());
    std::vector<int16_t> pcm;
    for (size_t i = 0; i + 1 < raw.size(); i += 2)
        pcm.push_back((int16_t)(raw[i] << 8 | raw[i + 1]));
    Level level = measure(pcm);
    EXPECT_GT(level.rms, 32768 * 0.02) << "audible";
    EXPECT_LT(level.rms, 32768 * 0.15) << "moderate";
    EXPECT_LT(level.peak, 32768 * 9 / 10);
    EXPECT_EQ(0, level.at_full_scale);
}
