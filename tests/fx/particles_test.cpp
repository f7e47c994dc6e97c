// particles_test.cpp -- start, motion, clamps and drawing of the combo's particle burst
#include "headless.h"
#include "fx/fx.h"

#include <math.h>
#include <stdlib.h>

namespace {

// Checks the particle burst through the global particles array and the pixels left on the screen.
// Seeded starts are compared with a replay of rand(), while the motion tests place a few particles
// by hand, set the frame length with tick and then run update_particle_burst, which moves and
// draws in one call. The expected values pin an order within that call: speeds change first, are
// then limited to 200 either way, and only then move the particle.
class ParticlesTest : public HeadlessTest {
protected:
    // The fake time has to advance before the frame clock samples it, so that the next update sees
    // a frame of ms. Each simulated frame needs its own tick; tick(0) lets a test draw without
    // movement.
    void tick(Uint32 ms)
    {
        advance_fake_time(ms);
        tick_frame_clock();
    }
    // Every particle far off the screen and at rest, so a test can place the few it watches.
    void park_all(void)
    {
        // Parked particles still pick up speed once time passes, so they do fall. It is x = -1000
        // that keeps them out of the pixel counts, even after hundreds of frames.
        for (int i = 0; i < NUM_PARTICLES; i++)
            particles[i] = Particle{-1000.0f, -1000.0f, 0.0f, 0.0f, 255, 255, 255};
    }
    // A whole white 2 x 2 dot with its top-left corner at (x, y).
    void expect_dot(int x, int y)
    {
        // A count of 0 means all four pixels are white, but a larger dot would pass too. That is
        // why tests that care also count the lit pixels of the whole screen.
        EXPECT_EQ(pixels_not(screen, x, y, 2, 2, 255, 255, 255), 0) << "dot at " << x << "," << y;
    }
};

TEST_F(ParticlesTest, BurstStartFollowsRandOrder)
{
    srand(20240);
    init_particle_burst(208, 200, 320, 80);
    // Seeding again replays the numbers the burst has just used, so one extra, missing or swapped
    // rand() call would shift the values that follow.
    srand(20240);
    for (int i = 0; i < NUM_PARTICLES; i++) {
        SCOPED_TRACE(i);
        // Separate statements fix the order of the four draws: x, y, sideways speed, upward speed.
        // With these arguments x is 208 to 527 and y is 200 to 279.
        float x = (float)(rand() % 320 + 208);
        float y = (float)(rand() % 80 + 200);
        float vx = (float)(rand() % 400 - 200);
        float vy = (float)(rand() % 200 - 200);
        ASSERT_EQ(particles[i].x, x);
        ASSERT_EQ(particles[i].y, y);
        ASSERT_EQ(particles[i].x_velocity, vx);
        ASSERT_EQ(particles[i].y_velocity, vy);
        ASSERT_EQ(particles[i].red, 255);
        ASSERT_EQ(particles[i].green, 255);
        ASSERT_EQ(particles[i].blue, 255);
    }
}

TEST_F(ParticlesTest, BurstStartsInsideItsRectangleAndUpward)
{
    struct Case {
        int x0, y0, w, h;
    };
    // The 1 x 1 case puts every particle exactly at (0, 0); the last spans x -5 to 14 and y 470 to
    // 499, so a start off the screen is kept as it is.
    const Case cases[] = {{208, 200, 320, 80}, {0, 0, 1, 1}, {-5, 470, 20, 30}};
    const unsigned seeds[] = {1, 2, 31337};
    for (const Case &c : cases) {
        for (unsigned seed : seeds) {
            SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " seed " << seed);
            srand(seed);
            init_particle_burst(c.x0, c.y0, c.w, c.h);
            // Starting both at 0 is enough: if all speeds had one sign, the other extreme would
            // stay 0 and fail its check below.
            float min_vx = 0, max_vx = 0;
            for (int i = 0; i < NUM_PARTICLES; i++) {
                const Particle &p = particles[i];
                ASSERT_GE(p.x, c.x0);
                ASSERT_LE(p.x, c.x0 + c.w - 1);
                ASSERT_GE(p.y, c.y0);
                ASSERT_LE(p.y, c.y0 + c.h - 1);
                ASSERT_GE(p.x_velocity, -200.0f);
                ASSERT_LE(p.x_velocity, 199.0f);
                ASSERT_GE(p.y_velocity, -200.0f);
                ASSERT_LE(p.y_velocity, -1.0f);
                min_vx = p.x_velocity < min_vx ? p.x_velocity : min_vx;
                max_vx = p.x_velocity > max_vx ? p.x_velocity : max_vx;
            }
            EXPECT_LT(min_vx, -150.0f); // they fly both ways
            EXPECT_GT(max_vx, 150.0f);
        }
    }
}

TEST_F(ParticlesTest, OneFrameOfMotionClampsAndDrawing)
{
    struct Case {
        const char *what;
        float x, y, vx, vy;
        float expected_vx, expected_vy, expected_x, expected_y;
        int drawn_x, drawn_y;
    };
    // Drag and gravity both change speed by 70 per second, 0.7 in a 10 ms frame. In the y clamp
    // case 199.5 + 0.7 = 200.2 is cut to 200, and 200 x 0.01 moves y from 250 to 252. In the
    // truncation case x = -0.493 draws at column 0, not -1.
    const Case cases[] = {
        {"drag and gravity", 300, 250, 100, -100, 99.3f, -99.3f, 300.993f, 249.007f, 300, 249},
        {"zero x velocity is pushed right", 300, 250, 0, 0, 0.7f, 0.7f, 300.007f, 250.007f, 300, 250},
        {"truncation toward zero", -0.5f, 100, 0, -50, 0.7f, -49.3f, -0.493f, 99.507f, 0, 99},
        {"-200 is already past the clamp", 300, 250, -200, -100, -199.3f, -99.3f, 298.007f, 249.007f, 298, 249},
        {"199.5 falls to 198.8, no clamp", 300, 250, 199.5f, 150, 198.8f, 150.7f, 301.988f, 251.507f, 301, 251},
        {"y clamp at 200", 300, 250, 50, 199.5f, 49.3f, 200.0f, 300.493f, 252.0f, 300, 252},
        {"fast x clamps to 200", 300, 250, 250, 0, 200.0f, 0.7f, 302.0f, 250.007f, 302, 250},
        {"fast -x clamps to -200", 300, 250, -250, 0, -200.0f, 0.7f, 298.0f, 250.007f, 298, 250},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        park_all();
        particles[0].x = c.x;
        particles[0].y = c.y;
        particles[0].x_velocity = c.vx;
        particles[0].y_velocity = c.vy;
        fill_surface(screen, 0, 0, 0);
        tick(10);
        update_particle_burst();

        EXPECT_FLOAT_EQ(particles[0].x_velocity, c.expected_vx);
        EXPECT_FLOAT_EQ(particles[0].y_velocity, c.expected_vy);
        // The tolerance stays below 0.007, the smallest movement in the table, so a particle that
        // failed to move would still be noticed.
        EXPECT_NEAR(particles[0].x, c.expected_x, 1e-3);
        EXPECT_NEAR(particles[0].y, c.expected_y, 1e-3);
        expect_dot(c.drawn_x, c.drawn_y);
        // Only the one dot is on the screen.
        EXPECT_EQ(pixels_not(screen, 0, 0, 640, 480, 0, 0, 0), 4);
    }
}

TEST_F(ParticlesTest, SumsInDoubleStoredAsFloat)
{
    // Each expectation is the float nearest the exact decimal result; sums made in float
    // land one step off in these cases.
    struct Case {
        Uint32 ms;
        float vx, vy;
        float expected_vx, expected_vy;
        float expected_x, expected_y; // checked when not NAN
    };
    // At 12 ms the speed step is 70 x 0.012 = 0.84, giving 1 - 0.84 = 0.16 and -3 + 0.84 = -2.16.
    const Case cases[] = {
        {12, 1, -3, 0.16f, -2.16f, NAN, NAN},
        {12, 3, 0, 2.16f, 0.84f, NAN, NAN},
        {6, 2, -1, 1.58f, -0.58f, NAN, NAN},
        {17, -10, -14, -8.81f, -12.81f, NAN, NAN},
        {7, 250, 250, 200.0f, 200.0f, 1.4f, 1.4f}, // clamped speeds, then 200 x 0.007
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.vx << "," << c.vy << " at " << c.ms << " ms");
        park_all();
        particles[0] = Particle{0.0f, 0.0f, c.vx, c.vy, 255, 255, 255};
        tick(c.ms);
        update_particle_burst();
        EXPECT_EQ(particles[0].x_velocity, c.expected_vx);
        EXPECT_EQ(particles[0].y_velocity, c.expected_vy);
        // NAN never compares equal, even to itself, so rows without an expected position must skip
        // these checks.
        if (!isnan(c.expected_x)) {
            EXPECT_EQ(particles[0].x, c.expected_x);
            EXPECT_EQ(particles[0].y, c.expected_y);
        }
    }
}

TEST_F(ParticlesTest, DotsAfterClippedOnesAreWhole)
{
    park_all();
    // Clipped and whole dots alternate, so a size cut down by clipping and carried over would
    // spoil the next dot. The one at (-1, -1) shows a single pixel, (639, 479) also one, and (-2,
    // 300) none, as it covers columns -2 and -1.
    const float places[][2] = {{-1, -1}, {100, 100}, {639, 479}, {200, 200}, {-2, 300}, {50, 50}};
    for (int i = 0; i < 6; i++) {
        particles[i].x = places[i][0];
        particles[i].y = places[i][1];
    }
    fill_surface(screen, 0, 0, 0);
    tick(0);
    update_particle_burst();
    EXPECT_TRUE(pixel_is(screen, 0, 0, 255, 255, 255));
    expect_dot(100, 100);
    EXPECT_TRUE(pixel_is(screen, 639, 479, 255, 255, 255));
    expect_dot(200, 200);
    expect_dot(50, 50);
    EXPECT_EQ(pixels_not(screen, 0, 0, 640, 480, 0, 0, 0), 1 + 4 + 1 + 4 + 4);
}

TEST_F(ParticlesTest, FlightOverACelebration)
{
    park_all();
    // Straight up at full speed: rises about 286 pixels, then falls at no more than 200.
    particles[0] = Particle{300.0f, 400.0f, 0.0f, -200.0f, 255, 255, 255};
    // Drifting sideways: drag brings it to a near stop, then it jitters around zero.
    particles[1] = Particle{100.0f, 300.0f, 35.0f, 0.0f, 255, 255, 255};
    // Smaller y is higher up. The climb lasts 200 / 70, about 2.86 seconds, so the 300 frames of
    // 10 ms just reach past the peak; its height is 200 x 200 / 140, about 286.
    float highest = 400.0f;
    for (int frame = 0; frame < 300; frame++) {
        tick(10);
        update_particle_burst();
        highest = particles[0].y < highest ? particles[0].y : highest;
        ASSERT_LE(particles[0].y_velocity, 200.0f);
    }
    EXPECT_NEAR(400.0f - highest, 286.0f, 2.0f);
    // 35 * 35 / 140 = 8.75 pixels of glide, plus a small creep from the jitter.
    EXPECT_GT(particles[1].x, 108.5f);
    EXPECT_LT(particles[1].x, 110.0f);
    // Once drag has used up the speed, each frame can overshoot zero by at most one step, 70 x
    // 0.01 = 0.7.
    EXPECT_LE(particles[1].x_velocity < 0 ? -particles[1].x_velocity : particles[1].x_velocity, 0.7f);
    // Comparing with > 0 counts an exact zero as not positive, which fits the update pushing a
    // resting particle to the right.
    float before = particles[1].x_velocity;
    tick(10);
    update_particle_burst();
    EXPECT_TRUE((before > 0) != (particles[1].x_velocity > 0)) << "sideways speed flips sign";

    // Falling: the speed reaches its cap and stays there.
    for (int frame = 0; frame < 600; frame++) {
        tick(10);
        update_particle_burst();
    }
    // Exact equality holds because the cap assigns 200 itself; about 270 of the 600 frames are
    // enough to reach it.
    EXPECT_EQ(particles[0].y_velocity, 200.0f);
    // Nothing stops or wraps a particle at the bottom edge; it falls on below the screen.
    EXPECT_GT(particles[0].y, 480.0f);
}

} // namespace
