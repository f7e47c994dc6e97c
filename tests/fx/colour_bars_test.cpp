// colour_bars_test.cpp -- motion, bounce, shading and drawing order of the colour bars
#include "headless.h"
#include "fx/fx.h"

#include <math.h>
#include <stdlib.h>

namespace {

struct Rgb {
    int r, g, b;
};

// Row colours of each bar from the outer rows (k = 0) to the middle row (k = 9).
const Rgb kShades[10][NUM_COLOUR_BARS] = {
    {{75, 25, 25}, {25, 75, 25}, {25, 25, 75}, {35, 35, 35}},
    {{100, 50, 50}, {50, 100, 50}, {50, 50, 100}, {60, 60, 60}},
    {{125, 75, 75}, {75, 125, 75}, {75, 75, 125}, {85, 85, 85}},
    {{150, 100, 100}, {100, 150, 100}, {100, 100, 150}, {110, 110, 110}},
    {{175, 125, 125}, {125, 175, 125}, {125, 125, 175}, {135, 135, 135}},
    {{200, 150, 150}, {150, 200, 150}, {150, 150, 200}, {160, 160, 160}},
    {{225, 175, 175}, {175, 225, 175}, {175, 175, 225}, {185, 185, 185}},
    {{250, 200, 200}, {200, 250, 200}, {200, 200, 250}, {210, 210, 210}},
    {{255, 225, 225}, {225, 255, 225}, {225, 225, 255}, {235, 235, 235}},
    {{255, 250, 250}, {250, 255, 250}, {250, 250, 255}, {255, 255, 255}},
};

// The colour of row top + d of bar b.
Rgb shade(int bar, int d) { return kShades[d < 18 - d ? d : 18 - d][bar]; }

// True when the whole screen row y is one colour.
bool row_is(int y, Rgb c) { return pixels_not(screen, 0, y, 640, 1, c.r, c.g, c.b) == 0; }

// One frame of bar 0: where it starts, the frame's length, and where it ends up.
struct BarFrame {
    float y, velocity;
    Uint32 ms;
    float expected_y, expected_velocity;
};

class ColourBarsTest : public HeadlessTest {
protected:
    void tick(Uint32 ms)
    {
        advance_fake_time(ms);
        tick_frame_clock();
    }
    // The bars as they start, bar 0 moved to y at velocity, then a frame of ms.
    void start_bar(float y, float velocity, Uint32 ms)
    {
        init_colour_bars();
        colour_bars[0].y = y;
        colour_bars[0].velocity = velocity;
        tick(ms);
    }
    void expect_bar_rows(int bar, int top, int first_d, int last_d)
    {
        for (int d = first_d; d <= last_d; d++) {
            Rgb c = shade(bar, d);
            EXPECT_TRUE(row_is(top + d, c))
                << "bar " << bar << " row " << top + d << " should be " << c.r << "," << c.g << "," << c.b;
        }
    }
};

const Rgb kBlack = {0, 0, 0};
const Rgb kMagenta = {255, 0, 255};

TEST_F(ColourBarsTest, StartValues)
{
    init_colour_bars();
    const float start_y[NUM_COLOUR_BARS] = {100.0f, 150.0f, 200.0f, 250.0f};
    const Rgb base[NUM_COLOUR_BARS] = {{50, 0, 0}, {0, 50, 0}, {0, 0, 50}, {10, 10, 10}};
    for (int i = 0; i < NUM_COLOUR_BARS; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(colour_bars[i].y, start_y[i]);
        EXPECT_EQ(colour_bars[i].x, 0);
        EXPECT_EQ(colour_bars[i].line_width, 640);
        EXPECT_EQ(colour_bars[i].line_height, 1);
        EXPECT_EQ(colour_bars[i].red, base[i].r);
        EXPECT_EQ(colour_bars[i].green, base[i].g);
        EXPECT_EQ(colour_bars[i].blue, base[i].b);
        EXPECT_EQ(colour_bars[i].velocity, 0.0f);
        EXPECT_EQ(colour_bars[i].acceleration, 150);
    }
}

TEST_F(ColourBarsTest, EveryRowOfEveryBarReadsBackItsShade)
{
    init_colour_bars();
    fill_surface(screen, 255, 0, 255);
    tick(10);
    draw_colour_bars();
    for (int bar = 0; bar < NUM_COLOUR_BARS; bar++) {
        int top = 100 + 50 * bar;
        ASSERT_EQ((int)colour_bars[bar].y, top);
        expect_bar_rows(bar, top, 0, 18);
        EXPECT_TRUE(row_is(top + 19, kBlack)) << "erase band below bar " << bar;
        EXPECT_TRUE(row_is(top - 1, kMagenta)) << "above bar " << bar;
        EXPECT_TRUE(row_is(top + 20, kMagenta)) << "below the band of bar " << bar;
    }
    // The grey bar's middle row saturates to pure white.
    EXPECT_TRUE(row_is(250 + 9, Rgb{255, 255, 255}));
}

TEST_F(ColourBarsTest, FirstFrameOfARound)
{
    srand(77);
    init_background();
    fill_surface(screen, 255, 0, 255);
    tick(10);
    draw_background();

    EXPECT_EQ(colour_bars[0].velocity, 1.5f);
    EXPECT_NEAR(colour_bars[0].y, 100.015, 1e-4);
    EXPECT_EQ((int)colour_bars[0].y, 100);
    expect_bar_rows(0, 100, 0, 18);
    EXPECT_TRUE(row_is(119, kBlack)); // the erase band's 20th row, over any star there

    // Below the band only stars have touched the backdrop.
    int stars_on_row = 0;
    for (int i = 0; i < NUM_STARS; i++)
        stars_on_row += stars[i].y == 120;
    EXPECT_LE(pixels_not(screen, 0, 120, 640, 1, 255, 0, 255), 2 * stars_on_row);
}

TEST_F(ColourBarsTest, OneFrameSumsInDoubleStoredAsFloat)
{
    // Each expectation is the float nearest the exact decimal result; sums made in float
    // land one step off in these cases.
    const BarFrame cases[] = {
        {100.0f, 0.0f, 10, 100.015f, 1.5f},
        {100.0f, 0.0f, 17, 100.04335f, 2.55f},
        {100.0f, 0.0f, 18, 100.0486f, 2.7f},
        {100.0f, 0.0f, 6, 100.0054f, 0.9f},
        {30.0f, -341.05f, 7, 27.62f, -340.0f},
        {20.0f, -342.55f, 17, 14.22f, -340.0f},
    };
    for (const BarFrame &c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << " at " << c.ms << " ms");
        start_bar(c.y, c.velocity, c.ms);
        move_colour_bar(0);
        EXPECT_EQ(colour_bars[0].velocity, c.expected_velocity);
        EXPECT_EQ(colour_bars[0].y, c.expected_y);
    }
}

TEST_F(ColourBarsTest, BounceAtTheFloor)
{
    const float just_under = nextafterf(400.0f, 0.0f);
    const BarFrame cases[] = {
        {399.0f, 98.5f, 10, 400.0f, -340.0f},   // lands exactly on the floor: bounces
        {398.0f, 98.5f, 10, 399.0f, 100.0f},    // one pixel short: falls on
        {just_under, 0.0f, 0, just_under, 0.0f}, // a hair above the floor: no bounce
        {400.0f, 0.0f, 0, 400.0f, -340.0f},
        {300.0f, 9000.0f, 10, 390.015f, 9001.5f}, // speed on arrival does not matter...
        {350.0f, 9000.0f, 10, 440.015f, -340.0f}, // ...the rebound is always 340 up
    };
    for (const BarFrame &c : cases) {
        SCOPED_TRACE(c.y);
        start_bar(c.y, c.velocity, c.ms);
        draw_colour_bar(0);
        EXPECT_FLOAT_EQ(colour_bars[0].y, c.expected_y);
        EXPECT_EQ(colour_bars[0].velocity, c.expected_velocity);
        // Drawn where it landed, not moved back to the floor.
        int top = (int)colour_bars[0].y;
        if (top < 480) {
            EXPECT_TRUE(row_is(top, shade(0, 0)));
        }
    }
}

TEST_F(ColourBarsTest, BouncedBarRisesFromTheNextFrame)
{
    start_bar(399.0f, 98.5f, 10);
    draw_colour_bar(0);
    ASSERT_EQ(colour_bars[0].velocity, -340.0f);
    expect_bar_rows(0, 400, 0, 18);

    tick(10);
    fill_surface(screen, 255, 0, 255);
    draw_colour_bar(0);
    EXPECT_EQ(colour_bars[0].velocity, -338.5f);
    EXPECT_EQ((int)colour_bars[0].y, 396);
    expect_bar_rows(0, 396, 0, 18);
    // The band at the old place is black where the new image does not cover it.
    EXPECT_TRUE(row_is(415, kBlack));
    EXPECT_TRUE(row_is(419, kBlack));
    EXPECT_TRUE(row_is(420, kMagenta));
}

TEST_F(ColourBarsTest, RowsBelowTheScreenAreClippedOthersDrawnInFull)
{
    init_colour_bars();
    fill_surface(screen, 255, 0, 255);
    colour_bars[3].y = 470.0f;
    tick(0);
    draw_colour_bar(3);
    // Rows 470..479 are the upper half; their mirrors 480..488 fall off the screen, and the
    // rows drawn after each clipped mirror must still be whole.
    expect_bar_rows(3, 470, 0, 9);
    EXPECT_TRUE(row_is(479, Rgb{255, 255, 255}));
    EXPECT_TRUE(row_is(469, kMagenta));
}

TEST_F(ColourBarsTest, LaterBarsCoverAndCutIntoEarlierOnes)
{
    init_colour_bars();
    fill_surface(screen, 255, 0, 255);
    // Bar 0 stays near 110; bar 1 leaves its place at 100 and lands at 140 in this frame.
    colour_bars[0].y = 110.0f;
    colour_bars[1].y = 100.0f;
    colour_bars[1].velocity = 4000.0f;
    tick(10);
    draw_colour_bar(0);
    draw_colour_bar(1);
    ASSERT_EQ((int)colour_bars[0].y, 110);
    ASSERT_EQ((int)colour_bars[1].y, 140);
    // Bar 1's erase band (100..119) blacks out the rows of bar 0 it overlaps.
    for (int y = 100; y <= 119; y++)
        EXPECT_TRUE(row_is(y, kBlack)) << y;
    expect_bar_rows(0, 110, 10, 18);
    expect_bar_rows(1, 140, 0, 18);

    // Where bars overlap in place, the later one is on top.
    init_colour_bars();
    colour_bars[0].y = 200.0f;
    colour_bars[1].y = 205.0f;
    tick(0);
    draw_colour_bar(0);
    draw_colour_bar(1);
    expect_bar_rows(0, 200, 0, 4);
    expect_bar_rows(1, 205, 0, 18);
    EXPECT_TRUE(row_is(224, kBlack));
}

TEST_F(ColourBarsTest, BouncingMotionOverSeveralSeconds)
{
    // First landings from rest, with 10 ms frames: grey first, red last.
    const double first_landing[NUM_COLOUR_BARS] = {2.0, 1.83, 1.63, 1.41};
    init_colour_bars();
    double landed[NUM_COLOUR_BARS] = {0, 0, 0, 0};
    double t = 0;
    while (t < 2.5) {
        tick(10);
        t += frame_dt;
        draw_colour_bars();
        for (int i = 0; i < NUM_COLOUR_BARS; i++)
            if (landed[i] == 0 && colour_bars[i].velocity < 0)
                landed[i] = t;
    }
    for (int i = 0; i < NUM_COLOUR_BARS; i++)
        EXPECT_NEAR(landed[i], first_landing[i], 0.02) << "bar " << i;

    // With frames of 5 to 50 ms the bars keep bouncing between about 15 and 416, about
    // 4.5 seconds per bounce.
    const Uint32 frames_ms[] = {5, 17, 50, 10, 33, 20};
    int highest = 480, lowest = 0, bounces = 0;
    for (int frame = 0; frame < 1200; frame++) {
        tick(frames_ms[frame % 6]);
        float before = colour_bars[0].velocity;
        draw_colour_bars();
        bounces += before >= 0 && colour_bars[0].velocity < 0;
        for (int i = 0; i < NUM_COLOUR_BARS; i++) {
            int top = (int)colour_bars[i].y;
            highest = top < highest ? top : highest;
            lowest = top > lowest ? top : lowest;
        }
    }
    EXPECT_GE(highest, 10);
    EXPECT_LE(highest, 20);
    EXPECT_GE(lowest, 400);
    EXPECT_LE(lowest, 416);
    EXPECT_GE(bounces, 4); // about 26 seconds of frames
    EXPECT_LE(bounces, 6);
}

} // namespace
