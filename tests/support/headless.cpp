// headless.cpp -- SDL under the dummy drivers for the test binaries
#include "headless.h"

#include <stdio.h>
#include <stdlib.h>

#include <filesystem>

// Every sound plays once and in full; the round's music fades out over 1.5 s.
#define MUSIC_FADE_OUT_MS 1500

static int sdl_started;
static int audio_open;

void start_headless(int with_audio)
{
    if (!sdl_started) {
        // ctest sets these; a test run by hand must not grab a real display or sound card.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        set_data_dir(QUORB_TEST_DATA_DIR);
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) < 0) {
            ADD_FAILURE() << "SDL_Init: " << SDL_GetError();
            return;
        }
        screen = SDL_SetVideoMode(SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_DEPTH, 0);
        if (!screen)
            ADD_FAILURE() << "SDL_SetVideoMode: " << SDL_GetError();
        sdl_started = 1;
    }
    if (with_audio && !audio_open) {
        if (Mix_OpenAudio(44100, AUDIO_S16MSB, 2, 2048) == 0)
            audio_open = 1;
        else
            ADD_FAILURE() << "Mix_OpenAudio: " << Mix_GetError();
    }
}

void HeadlessTest::SetUp()
{
    start_headless(0);
    use_fake_time(0);
    limit_time_after_script(0);
    frame_dt = 0;
    last_tick = 0;
    drain_events();
    mixer_log_clear();
}

void HeadlessTest::TearDown()
{
    EXPECT_EQ(mixer_log_oddities(MUSIC_FADE_OUT_MS), "") << "a sound repeated, cut short or faded wrongly";
    limit_time_after_script(0);
    use_build_data_dir();
    clear_scheduled_events();
    use_real_time();
}

std::string use_scratch_data_dir(void)
{
    static int count;
    std::string dir = scratch_path("data" + std::to_string(++count));
    std::error_code e;
    std::filesystem::remove_all(dir, e);
    std::filesystem::copy(QUORB_TEST_DATA_DIR, dir, std::filesystem::copy_options::recursive, e);
    if (e)
        ADD_FAILURE() << "could not copy the data directory: " << e.message();
    set_data_dir(dir.c_str());
    return dir + "/";
}

void use_build_data_dir(void) { set_data_dir(QUORB_TEST_DATA_DIR); }
