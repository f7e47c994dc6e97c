// screen_mode_test.cpp -- the window/full-screen switch: the modes it asks for, a refused mode
#include "headless.h"
#include "video_mode_log.h"

#define FULL_SCREEN "640 480 16 0x80000000\n"
#define PLAIN_WINDOW "640 480 16 0x00000000\n"

class ScreenModeTest : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        if (fullscreen)
            toggle_screen_mode();
        refuse_video_modes(0, 0);
        video_mode_log_clear();
    }
    void TearDown() override
    {
        refuse_video_modes(0, 0);
        if (fullscreen)
            toggle_screen_mode();
        HeadlessTest::TearDown();
    }
};

struct SwitchStep {
    const char *what;
    int refused; // calls the display refuses
    const char *modes;
    int fullscreen_after;
};

// Full screen is asked for with SDL_FULLSCREEN alone, the way back with no flags at all (a
// plain software window). A refused mode leaves the one the game had, asked for again.
TEST_F(ScreenModeTest, EachSwitchAsksForItsModeAndARefusedOneKeepsThePrevious)
{
    const SwitchStep steps[] = {
        {"to full screen", 0, FULL_SCREEN, 1},
        {"back to a window", 0, PLAIN_WINDOW, 0},
        {"to full screen again", 0, FULL_SCREEN, 1},
        {"way back refused", 1, "640 480 16 0x00000000 refused\n" FULL_SCREEN, 1},
        {"back after all", 0, PLAIN_WINDOW, 0},
        {"full screen refused", 1, "640 480 16 0x80000000 refused\n" PLAIN_WINDOW, 0},
    };
    for (const SwitchStep &s : steps) {
        SCOPED_TRACE(s.what);
        video_mode_log_clear();
        refuse_video_modes(0, s.refused);

        toggle_screen_mode();

        EXPECT_EQ(video_mode_log_text(), s.modes);
        EXPECT_EQ(fullscreen, s.fullscreen_after);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen, SDL_GetVideoSurface());
        EXPECT_EQ((screen->flags & SDL_FULLSCREEN) != 0, s.fullscreen_after != 0);
    }
}

// The new screen shows the menu picture at once when the menu's assets are loaded (the switch
// from the command line, before they are, is run by command_line_test).
TEST_F(ScreenModeTest, MenuPictureIsCopiedOntoTheNewScreen)
{
    SDL_Surface *picture = SDL_CreateRGBSurface(SDL_SWSURFACE, SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_DEPTH, 0, 0, 0, 0);
    ASSERT_NE(picture, nullptr);
    fill_surface(picture, 10, 200, 30);
    menu_background = picture;
    for (int full = 1; full >= 0; full--) {
        SCOPED_TRACE(full ? "to full screen" : "back to a window");
        toggle_screen_mode();
        EXPECT_EQ(pixels_not(screen, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, 10, 200, 30), 0);
    }
    menu_background = NULL;
    SDL_FreeSurface(picture);
}
