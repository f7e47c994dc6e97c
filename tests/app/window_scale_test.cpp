// window_scale_test.cpp -- the factor sdl12-compat is asked to show the window at, and the
// player's own settings of it
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

#include "app/app.h"

struct Desktop {
    int w, h;
    int factor;
};

// The largest whole factor whose window fits within four fifths of the desktop both ways.
TEST(WindowScale, LargestWholeFactorWithinFourFifthsOfTheDesktop)
{
    const Desktop desktops[] = {
        {1920, 1080, 1}, {2560, 1440, 2}, {3840, 2160, 3},
        {1024, 768, 1},  {800, 600, 1},   {640, 480, 1},   {320, 200, 1},  // small
        {1600, 1200, 2}, {1599, 1200, 1}, {1600, 1199, 1},                 // 1280 x 960 just fits
        {1920, 1200, 2}, {2560, 1600, 2}, {3440, 1440, 2}, {2560, 1080, 1}, // wide ones
        {1080, 1920, 1}, {2160, 3840, 2},                                  // turned on end
        {5120, 2880, 4}, {7680, 4320, 7},
        {0, 0, 1},       {0, 1080, 1},    {2560, 0, 1},    {-1, -1, 1},   // unknown
        {1000000, 1000000, 16},                                            // a broken report
    };
    for (const Desktop &d : desktops)
        EXPECT_EQ(window_scale_for(d.w, d.h), d.factor) << d.w << " x " << d.h;
}

struct Setting {
    const char *what;
    const char *player_scaling, *player_method; // as the player set them; NULL: unset
    const char *scaling, *method;               // what the program hands the runtime
};

// Without a video driver the desktop's size is unknown, so the chosen factor is 1.
TEST(WindowScale, ThePlayersOwnSettingsWin)
{
    const Setting settings[] = {
        {"none", NULL, NULL, "1", "nearest"},
        {"today's window", "1", NULL, "1", "nearest"},
        {"both", "1.5", "linear", "1.5", "linear"},
        {"the method alone", NULL, "best", "1", "best"},
        {"an empty factor", "", NULL, "", "nearest"},
    };
    for (const Setting &s : settings) {
        unsetenv("SDL12COMPAT_WINDOW_SCALING");
        unsetenv("SDL12COMPAT_SCALE_METHOD");
        if (s.player_scaling)
            setenv("SDL12COMPAT_WINDOW_SCALING", s.player_scaling, 1);
        if (s.player_method)
            setenv("SDL12COMPAT_SCALE_METHOD", s.player_method, 1);
        choose_scale_method();
        choose_window_scale();
        const char *scaling = getenv("SDL12COMPAT_WINDOW_SCALING"), *method = getenv("SDL12COMPAT_SCALE_METHOD");
        EXPECT_STREQ(scaling, s.scaling) << s.what;
        EXPECT_STREQ(method, s.method) << s.what;
    }
    unsetenv("SDL12COMPAT_WINDOW_SCALING");
    unsetenv("SDL12COMPAT_SCALE_METHOD");
}
