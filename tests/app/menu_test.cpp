// menu_test.cpp -- hot zones, the highlight and its sound, what counts as a choice
#include "headless.h"
#include "gfx/gfx.h"

// Hot zones: bounds are inclusive, and only the item's word is hot, not its whole line.
struct ZoneCase {
    int x, y, zone;
};

TEST(MenuZones, BoundsAreInclusiveAndFitTheWords)
{
    const ZoneCase cases[] = {
        {280, 210, 1}, {389, 210, 1}, {279, 210, 0}, {390, 210, 0},
        {300, 200, 1}, {300, 227, 1}, {300, 199, 0}, {300, 228, 0},
        {168, 240, 2}, {167, 240, 0}, {473, 262, 2}, {474, 250, 0},
        {330, 280, 3}, {252, 270, 3}, {251, 280, 0}, {417, 297, 3},
        {330, 320, 4}, {280, 305, 4}, {389, 332, 4}, {330, 333, 0},
        {330, 230, 0}, // between two lines
        {0, 0, 0}, {639, 479, 0},
    };
    for (const ZoneCase &c : cases)
        EXPECT_EQ(menu_zone_at(c.x, c.y), c.zone) << c.x << "," << c.y;
}

// The menu drawn with two plain fonts: lit lines are red, dim ones blue, so the screen
// shows which item is highlighted.
class MenuTest : public HeadlessTest {
protected:
    SDL_Surface *lit = nullptr, *dim = nullptr;
    Mix_Chunk *sound_before = nullptr;

    static SDL_Surface *solid_font(const char *name, int r, int g, int b)
    {
        std::vector<unsigned char> palette(768, 0);
        palette[3] = (unsigned char)r;
        palette[4] = (unsigned char)g;
        palette[5] = (unsigned char)b;
        std::string path = scratch_path(name);
        write_file(path, t8_bytes(28 * 91, 28, palette, std::vector<unsigned char>(28 * 91 * 28, 1)));
        return load_t8(path.c_str());
    }
    void SetUp() override
    {
        HeadlessTest::SetUp();
        lit = solid_font("lit.T8", 255, 0, 0);
        dim = solid_font("dim.T8", 0, 0, 255);
        // Any non-null chunk will do: the play calls are recorded, not heard.
        static Uint8 silence[64];
        option_sound = Mix_QuickLoad_RAW(silence, sizeof silence);
        fill_surface(screen, 0, 0, 0);
        SDL_WarpMouse(10, 10);
        drain_events();
        // A menu that is never answered would loop forever: fail it soon after the script.
        limit_time_after_script(SCRIPT_GRACE_MS);
    }
    void TearDown() override
    {
        SDL_FreeSurface(lit);
        SDL_FreeSurface(dim);
        Mix_FreeChunk(option_sound);
        option_sound = nullptr;
        HeadlessTest::TearDown();
    }
    int run(void) { return run_menu(166, 200, lit, dim, 35, NUM_MENU_ITEMS, menu_items, 1); }
    int option_plays(void) { return mixer_plays_on(CHANNEL_TOUCH, option_sound); }
    bool line_is_lit(int item) { return pixel_is(screen, 170 + 28 * 5, 200 + 35 * item + 5, 255, 0, 0); }
};

TEST_F(MenuTest, PlayIsHighlightedAtEntryAndAClickAnywhereChoosesIt)
{
    schedule_click(100, 10, 470);
    EXPECT_EQ(run(), CHOICE_PLAY);
    EXPECT_EQ(option_plays(), 1) << "only the choice's own sound";
    EXPECT_TRUE(line_is_lit(0));
    EXPECT_FALSE(line_is_lit(1));
}

TEST_F(MenuTest, HighlightFollowsTheMouseIntoAZoneAndStaysWhenItLeaves)
{
    schedule_mouse_move(30, 330, 280); // SCORES
    schedule_mouse_move(90, 20, 20);   // outside every zone
    schedule_click(200, 600, 450);
    EXPECT_EQ(run(), CHOICE_SCORES);
    EXPECT_EQ(option_plays(), 2) << "one for the change, one for the choice";
    EXPECT_TRUE(line_is_lit(2));
    EXPECT_FALSE(line_is_lit(0));
}

TEST_F(MenuTest, SoundOnlyWhenTheHighlightChangesItem)
{
    schedule_mouse_move(30, 300, 210);  // within PLAY, already highlighted
    schedule_mouse_move(70, 350, 220);  // still PLAY
    schedule_mouse_move(110, 20, 20);   // out
    schedule_mouse_move(150, 300, 210); // back to PLAY
    schedule_mouse_move(190, 330, 320); // EXIT: a change
    schedule_mouse_move(230, 340, 325); // within EXIT
    schedule_mouse_move(270, 200, 250); // SCREEN MODE: a change
    schedule_click(330, 200, 250);
    EXPECT_EQ(run(), CHOICE_SCREEN_MODE);
    EXPECT_EQ(option_plays(), 3);
}

TEST_F(MenuTest, PressFollowedByItsReleaseInOneDrainIsNoChoice)
{
    schedule_event(50, button_event(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT));
    schedule_event(50, button_event(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT));
    schedule_quit(500);
    EXPECT_EQ(run(), CHOICE_EXIT);
    EXPECT_EQ(fake_now(), 500u) << "the menu ran on until the close";
}

TEST_F(MenuTest, OtherButtonsWheelAndKeysDoNothing)
{
    const int ignored[] = {SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE, SDL_BUTTON_WHEELUP, SDL_BUTTON_WHEELDOWN};
    Uint32 t = 20;
    for (int button : ignored) {
        schedule_button(t, button);
        t += 20;
    }
    schedule_key(t, SDLK_RETURN);
    schedule_key(t + 20, SDLK_SPACE);
    schedule_key(t + 40, SDLK_ESCAPE);
    schedule_quit(400);
    EXPECT_EQ(run(), CHOICE_EXIT);
    EXPECT_EQ(fake_now(), 400u);
    EXPECT_EQ(option_plays(), 0);
}

TEST_F(MenuTest, WindowCloseCountsAsExitAndLeavesLaterEventsQueued)
{
    schedule_mouse_move(30, 330, 280);
    schedule_quit(100);
    schedule_key(100, SDLK_a);
    EXPECT_EQ(run(), CHOICE_EXIT);
    SDL_Event left;
    ASSERT_EQ(SDL_PollEvent(&left), 1);
    EXPECT_EQ(left.type, SDL_KEYDOWN);
}

TEST_F(MenuTest, EachLineIsPausedAndAClickIsSeenWithinALine)
{
    schedule_click(7, 10, 10);
    EXPECT_EQ(run(), CHOICE_PLAY);
    EXPECT_EQ(fake_now(), 10u) << "after the second line's pause, not at the end of a pass";
}

TEST_F(MenuTest, RealMenuAssetsLoadWithTheirKeysAndFreeAgain)
{
    load_menu_assets();
    ASSERT_NE(menu_background, nullptr);
    EXPECT_EQ(menu_background->w, 640);
    EXPECT_EQ(menu_background->h, 480);
    EXPECT_EQ(menu_background->flags & SDL_SRCCOLORKEY, 0u);
    EXPECT_NE(menu_font_lit->flags & SDL_SRCCOLORKEY, 0u);
    EXPECT_NE(menu_font_dim->flags & SDL_SRCCOLORKEY, 0u);
    EXPECT_EQ(glyph_width(menu_font_lit), 28);
    EXPECT_EQ(glyph_height(menu_font_dim), 28);
    free_menu_assets();
    EXPECT_EQ(menu_background, nullptr);
}
