// frame_clock_test.cpp -- frame_dt from tick differences, the clamp, the counter wrap, the drain
#include "headless.h"

struct TickCase {
    Uint32 previous, now;
    double expected;
};

class FrameClockTest : public HeadlessTest {};

TEST_F(FrameClockTest, FrameLengthFromTicks)
{
    const TickCase cases[] = {
        {5000, 6000, 0.01},           // a second-long stall counts as one short frame
        {5000, 5200, 0.2},            // exactly the limit stands
        {5000, 5201, 0.01},           // one millisecond more does not
        {5000, 5016, 0.016},
        {5000, 5000, 0.0},            // two ticks in the same millisecond
        {0xFFFFFFF0u, 0x10u, 0.032},  // 16 ms before the wrap to 16 ms after it
    };
    for (const TickCase &c : cases) {
        last_tick = c.previous;
        use_fake_time(c.now);
        tick_frame_clock();
        EXPECT_DOUBLE_EQ(frame_dt, c.expected) << c.previous << " -> " << c.now;
        EXPECT_EQ(last_tick, c.now);
    }
}

TEST_F(FrameClockTest, FirstFrameAfterStartUpCountsAsShort)
{
    last_tick = 0;
    use_fake_time(2500);
    tick_frame_clock();
    EXPECT_DOUBLE_EQ(frame_dt, 0.01);
}

TEST_F(FrameClockTest, DrainDropsEveryEventIncludingAClose)
{
    SDL_Event close = quit_event();
    SDL_Event key = key_event(SDLK_ESCAPE);
    SDL_Event press = button_event(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    SDL_PushEvent(&close);
    SDL_PushEvent(&key);
    SDL_PushEvent(&press);
    drain_events();
    SDL_Event left;
    EXPECT_EQ(SDL_PollEvent(&left), 0);
}
