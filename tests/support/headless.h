// headless.h -- SDL under the dummy drivers, the test data directory and a virtual clock
#pragma once

#include <gtest/gtest.h>
#include <SDL.h>

#include <string>

#include "app/app.h"
#include "fake_time.h"
#include "mixer_log.h"
#include "screen_probe.h"
#include "t8_fixture.h"

// Brings SDL up once per test process: dummy video 640 x 480 x 16, the data directory the
// build wrote, audio opened on the dummy driver when with_audio is set. Never shut down:
// SDL 1.2 does not come back cleanly from SDL_Quit in the same process.
void start_headless(int with_audio);

// Copies the build's data directory to a fresh scratch folder and makes the game use it, so a
// test can write scores.dat or remove files without touching the real one. Returns the folder.
std::string use_scratch_data_dir(void);
// Back to the build's data directory.
void use_build_data_dir(void);

// A fixture for tests that draw or read input: SDL up, virtual clock from 0 without a time
// limit, queue empty, mixer log cleared, frame clock reset. Its TearDown fails the test when a
// recorded sound was repeated, limited, faded in or cut, or the music faded other than 1.5 s.
class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};
