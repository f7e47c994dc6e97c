// top_ten_test.cpp -- the top-ten screen: gradient, texts, and the wait for the right button
#include "scores_fixture.h"

#include "app/app.h"
#include "game/game.h"

struct GradientLine {
    int y, r, g, b;
};

// Line 1 shows truncation (49.67 is 49), line 100 red's single-precision store (an all-double
// red reads 17), 148/149 and 358/359 where red and blue reach zero and stay there.
static const GradientLine gradient_lines[] = {
    {0, 50, 130, 180}, {1, 49, 129, 179},  {2, 49, 129, 179}, {3, 49, 129, 178},  {4, 48, 129, 178},
    {100, 16, 105, 130}, {148, 1, 93, 106}, {149, 0, 92, 105}, {358, 0, 40, 1},   {359, 0, 40, 0},
    {479, 0, 10, 0},
};

class TopTenTest : public ScoresTest {
protected:
    void TearDown() override
    {
        if (table_font)
            free_table_font();
        ScoresTest::TearDown();
    }
    // Reads the fixture's file and draws the table over the gradient, as show_top_ten does.
    void draw_table(void)
    {
        load_score_table();
        paint_gradient();
        draw_score_table();
    }
};

TEST_F(TopTenTest, GradientRowsOnTheSixteenBitScreen)
{
    ASSERT_EQ(screen->format->BitsPerPixel, 16);
    fill_surface(screen, 255, 0, 255);
    paint_gradient();
    for (const GradientLine &line : gradient_lines)
        EXPECT_EQ(pixels_not(screen, 0, line.y, SCREEN_WIDTH, 1, line.r, line.g, line.b), 0) << "line " << line.y;
}

// The 16-bit screen drops the low bits of red and blue; drawn onto a true-colour surface the
// gradient shows every component exactly.
TEST_F(TopTenTest, GradientComponentsExactlyOnATrueColourSurface)
{
    SDL_Surface *real_screen = screen;
    screen = SDL_CreateRGBSurface(SDL_SWSURFACE, SCREEN_WIDTH, SCREEN_HEIGHT, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    ASSERT_NE(screen, nullptr);
    paint_gradient();
    for (const GradientLine &line : gradient_lines) {
        Uint8 r, g, b;
        SDL_GetRGB(pixel_at(screen, 320, line.y), screen->format, &r, &g, &b);
        EXPECT_EQ(r, line.r) << "line " << line.y;
        EXPECT_EQ(g, line.g) << "line " << line.y;
        EXPECT_EQ(b, line.b) << "line " << line.y;
    }
    SDL_FreeSurface(screen);
    screen = real_screen;
}

TEST_F(TopTenTest, FixedLinesAndTenRowsAtTheirPlaces)
{
    draw_table();
    EXPECT_EQ(screen_table(), TABLE_TOP_LINES SET_UP_ROWS_SHOWN TABLE_BOTTOM_LINES);
}

TEST_F(TopTenTest, TimeTextsAndNamesAsStored)
{
    struct Case {
        int time;
        const char *shown;
    };
    const Case cases[] = {{0, "0:00"}, {9, "0:09"}, {10, "0:10"}, {65, "1:05"}, {600, "10:00"}, {65535, "1092:15"}};
    const int n = sizeof cases / sizeof cases[0];
    for (int i = 0; i < n; i++)
        rows[i].time = cases[i].time;
    rows[6] = make_row("AB........", 61, 400);
    rows[7] = make_row("AB", 61, 300);
    rows[7].name[2] = 0; // a zero byte ends the name early
    rows[8].name[0] = 'x'; // shown as stored, not made a capital
    write_score_rows(rows);

    draw_table();
    for (int i = 0; i < n; i++)
        EXPECT_EQ(screen_text(290, 100 + 25 * i), cases[i].shown) << cases[i].time << " seconds";
    EXPECT_EQ(screen_text(5, 100 + 25 * 6), "AB........");
    EXPECT_EQ(screen_text(5, 100 + 25 * 7), "AB");
    EXPECT_EQ(screen_text(5, 100 + 25 * 8), "xNDIA     ");
}

TEST_F(TopTenTest, WaitEndsOnlyOnTheRightButton)
{
    schedule_button(10, SDL_BUTTON_LEFT);
    schedule_button(20, SDL_BUTTON_MIDDLE);
    schedule_button(30, SDL_BUTTON_WHEELUP);
    schedule_event(40, button_event(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT));
    schedule_key(50, SDLK_ESCAPE);
    schedule_quit(60);
    schedule_key(70, SDLK_RETURN);
    schedule_button(100, SDL_BUTTON_RIGHT);
    wait_for_right_click();
    EXPECT_EQ(fake_now(), 100u);
}

// A backlog is worked off one event per pass of 5 ms.
TEST_F(TopTenTest, WaitTakesOneQueuedEventPerPass)
{
    SDL_Event quit = quit_event(), left = button_event(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT),
              key = key_event(SDLK_a), right = button_event(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
    for (SDL_Event *e : {&quit, &left, &key, &right})
        SDL_PushEvent(e);
    wait_for_right_click();
    EXPECT_EQ(fake_now(), 15u);
}

// A right press from before the screen opened is dropped; the screen reads the file without
// changing it and gives its font back.
TEST_F(TopTenTest, ScreenDrainsEarlierInputAndLeavesTheFileAlone)
{
    const std::vector<unsigned char> file = read_scores();
    for (int pass = 0; pass < 2; pass++) {
        SCOPED_TRACE("pass " + std::to_string(pass));
        SDL_Event early = button_event(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
        SDL_PushEvent(&early);
        Uint32 start = fake_now();
        schedule_button(start + 30, SDL_BUTTON_RIGHT);
        show_top_ten();
        EXPECT_EQ(fake_now(), start + 30);
        EXPECT_EQ(table_font, nullptr);
        EXPECT_EQ(screen_text(5, 100), "ALPHA     ");
        EXPECT_EQ(screen_text(510, 325), "100");
        EXPECT_TRUE(pixel_is(screen, 639, 479, 0, 10, 0));
        EXPECT_EQ(read_scores(), file);
    }
}

// After a round the wait keeps the round's music going; from the menu there is none to play.
TEST_F(TopTenTest, WaitRestartsARoundsMusicAndIsSilentWithoutOne)
{
    start_headless(1);
    schedule_button(50, SDL_BUTTON_RIGHT);
    wait_for_right_click();
    EXPECT_EQ(music_plays(), 0);

    ingame_music = Mix_LoadMUS(data_file("music/ingame.s3m"));
    ASSERT_NE(ingame_music, nullptr) << Mix_GetError();
    schedule_button(fake_now() + 50, SDL_BUTTON_RIGHT);
    wait_for_right_click();
    EXPECT_GE(music_plays(), 1);
    Mix_HaltMusic();
    Mix_FreeMusic(ingame_music);
    ingame_music = NULL;
}
