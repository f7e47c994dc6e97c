// starfield_test.cpp -- scattering, per-frame steps, wrap and drawing of the stars
#include "headless.h"
#include "fx/fx.h"

#include <stdlib.h>

namespace {

struct LayerColour {
    int red, green, blue;
};
const LayerColour kLayerColours[STAR_LAYERS] = {
    {49, 62, 71}, {86, 109, 124}, {130, 162, 183}, {213, 227, 237}};

class StarfieldTest : public HeadlessTest {
protected:
    // One round frame of the given length, measured by the frame clock as the round does.
    void tick(Uint32 ms)
    {
        advance_fake_time(ms);
        tick_frame_clock();
    }
    // Star i keeps its layer (i % 4 + 1); only its place changes.
    void place(int i, int x, int y)
    {
        stars[i].x = x;
        stars[i].y = y;
    }
    // Every star on the bottom row of the field, out of the way of the rows a test looks at.
    void park_all(void)
    {
        for (int i = 0; i < NUM_STARS; i++)
            place(i, i * 2, STARFIELD_HEIGHT - 1);
    }
};

TEST_F(StarfieldTest, ScatterFollowsRandOrderAndLayerCycle)
{
    srand(4711);
    init_starfield();
    srand(4711);
    for (int i = 0; i < NUM_STARS; i++) {
        SCOPED_TRACE(i);
        int x = rand() % 640;
        int y = rand() % 420;
        EXPECT_EQ(stars[i].x, x);
        EXPECT_EQ(stars[i].y, y);
        EXPECT_EQ(stars[i].layer, i % 4 + 1);
        const LayerColour &c = kLayerColours[i % 4];
        EXPECT_EQ(stars[i].red, c.red);
        EXPECT_EQ(stars[i].green, c.green);
        EXPECT_EQ(stars[i].blue, c.blue);
    }
}

TEST_F(StarfieldTest, StarsStayInsideFieldForEverySeedAndFrameLength)
{
    const unsigned seeds[] = {1, 2, 99, 123456};
    const Uint32 frames_ms[] = {5, 10, 17, 20, 50, 200, 250, 1000};
    for (unsigned seed : seeds) {
        SCOPED_TRACE(seed);
        srand(seed);
        init_starfield();
        int rows[NUM_STARS];
        for (int i = 0; i < NUM_STARS; i++) {
            ASSERT_GE(stars[i].x, 0);
            ASSERT_LT(stars[i].x, 640);
            ASSERT_GE(stars[i].y, 0);
            ASSERT_LT(stars[i].y, 420);
            rows[i] = stars[i].y;
        }
        for (int frame = 0; frame < 400; frame++) {
            tick(frames_ms[frame % 8]);
            update_starfield();
            for (int i = 0; i < NUM_STARS; i++) {
                ASSERT_GE(stars[i].x, 0);
                ASSERT_LT(stars[i].x, 640);
                ASSERT_EQ(stars[i].y, rows[i]); // stars only drift sideways
            }
        }
    }
}

TEST_F(StarfieldTest, StepPerFrameLengthAndLayer)
{
    struct Case {
        Uint32 ms;
        int steps[STAR_LAYERS]; // layers 1 to 4
    };
    const Case cases[] = {
        {5, {0, 0, 0, 1}},
        {10, {0, 1, 1, 2}},
        {15, {0, 1, 2, 3}},
        {20, {1, 2, 3, 4}},
        {145, {7, 14, 21, 28}},  // 200 x 0.145 is just under 29 in double
        {200, {10, 20, 30, 40}}, // the longest frame that counts as itself
        {201, {0, 1, 1, 2}},     // a stall counts as a 10 ms frame
        {3000, {0, 1, 1, 2}},
    };
    srand(1);
    init_starfield();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ms);
        for (int i = 0; i < STAR_LAYERS; i++)
            place(i, 100, 10 + i);
        tick(c.ms);
        update_starfield();
        for (int i = 0; i < STAR_LAYERS; i++)
            EXPECT_EQ(stars[i].x - 100, c.steps[i]) << "layer " << i + 1;
    }
}

TEST_F(StarfieldTest, StarPastRightEdgeWrapsToZero)
{
    struct Case {
        int x, layer;
        Uint32 ms;
        int expected_x;
    };
    const Case cases[] = {
        {639, 1, 20, 0},   // one pixel over
        {638, 4, 20, 0},   // four over: still 0, not 2
        {635, 4, 20, 639}, // lands on the last column
        {639, 1, 5, 639},  // no step, no wrap
        {620, 4, 200, 0},  // 660 is not folded back to 20
    };
    srand(1);
    init_starfield();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.x);
        int i = c.layer - 1;
        place(i, c.x, 30);
        tick(c.ms);
        update_starfield();
        EXPECT_EQ(stars[i].x, c.expected_x);
    }
}

TEST_F(StarfieldTest, EachStarErasesItsOldPixelAndDrawsTheNewOne)
{
    srand(5);
    init_starfield();
    park_all();
    place(3, 100, 50); // layer 4
    place(0, 200, 60); // layer 1
    fill_surface(screen, 255, 0, 255);

    tick(20);
    update_starfield();

    EXPECT_TRUE(pixel_is(screen, 100, 50, 0, 0, 0));
    EXPECT_EQ(pixels_not(screen, 101, 50, 3, 1, 255, 0, 255), 0);
    EXPECT_TRUE(pixel_is(screen, 104, 50, 213, 227, 237));
    EXPECT_TRUE(pixel_is(screen, 200, 60, 0, 0, 0));
    EXPECT_TRUE(pixel_is(screen, 201, 60, 49, 62, 71));

    // A layer that does not move this frame is erased and drawn again in the same place.
    tick(5);
    update_starfield();
    EXPECT_TRUE(pixel_is(screen, 201, 60, 49, 62, 71));
    EXPECT_TRUE(pixel_is(screen, 104, 50, 0, 0, 0));
    EXPECT_TRUE(pixel_is(screen, 105, 50, 213, 227, 237));

    // Nothing else on those rows was touched.
    EXPECT_EQ(pixels_not(screen, 0, 50, 100, 1, 255, 0, 255), 0);
    EXPECT_EQ(pixels_not(screen, 106, 50, 534, 1, 255, 0, 255), 0);
    EXPECT_EQ(pixels_not(screen, 202, 60, 438, 1, 255, 0, 255), 0);
}

} // namespace
