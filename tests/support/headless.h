// headless.h -- SDL under the dummy drivers, the test data directory and a virtual clock
#pragma once

#include <gtest/gtest.h>
#include <SDL.h>

#include "app/app.h"
#include "fake_time.h"
#include "mixer_log.h"
#include "screen_probe.h"
#include "t8_fixture.h"

// Brings SDL up once per test process: dummy video 640 x 480 x 16, the data directory the
// build wrote, audio opened on the dummy driver when with_audio is set. Never shut down:
// SDL 1.2 does not come back cleanly from SDL_Quit in the same process.
void start_headless(int with_audio);

// A fixture for tests that draw or read input: SDL up, virtual clock from 0, queue empty,
// mixer log cleared, frame clock reset.
class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};
