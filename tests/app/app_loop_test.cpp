// app_loop_test.cpp -- the loop between screens, played through by script on the virtual clock
#include "headless.h"
#include "../game/round_probe.h"
#include "scores/scores.h"
#include "video_mode_log.h"

#include <string.h>

// Menu positions inside each item's hot zone.
#define PLAY_X 330
#define PLAY_Y 210
#define MODE_X 320
#define MODE_Y 250
#define SCORES_X 330
#define SCORES_Y 285
#define EXIT_X 330
#define EXIT_Y 320

#define CALENDAR 424242 // the deal's seed

class AppLoopTest : public HeadlessTest {
protected:
    Cell planned[BOARD_COLS][BOARD_ROWS];
    int tables_shown = 0;

    void SetUp() override
    {
        HeadlessTest::SetUp();
        use_scratch_data_dir();
        limit_time_after_script(SCRIPT_GRACE_MS);
        set_fake_calendar(CALENDAR);
        SDL_WarpMouse(10, 10);
        drain_events();
        // The deal the round will make, from the same seed.
        srand(CALENDAR);
        fill_board();
        memcpy(planned, board, sizeof planned);
        if (fullscreen)
            toggle_screen_mode();
    }
    void TearDown() override
    {
        if (fullscreen)
            toggle_screen_mode();
        HeadlessTest::TearDown();
    }

    // Move into an item's zone, give the menu a pass to highlight it, then click.
    static Uint32 choose(Uint32 at, int x, int y)
    {
        schedule_mouse_move(at, x, y);
        schedule_click(at + 60, x, y);
        return at + 60;
    }
    void chip_at(int face, int which, int *col, int *row)
    {
        int seen = 0;
        for (int c = 0; c < BOARD_COLS; c++)
            for (int r = 0; r < BOARD_ROWS; r++)
                if (planned[c][r].face == face && seen++ == which) {
                    *col = c;
                    *row = r;
                }
    }
    void click_chip(Uint32 at, int face, int which)
    {
        int col = 0, row = 0;
        chip_at(face, which, &col, &row);
        schedule_click(at, chip_centre_x(col), chip_centre_y(row));
    }
    // Clears the board, a miss between most pairs so that only the last pair is celebrated;
    // the key, when given, arrives in the same poll as the last click. Returns when the
    // round's last frame is over.
    Uint32 clear_board(Uint32 at, SDLKey key_with_last_click)
    {
        for (int face = 1; face <= 16; face++) {
            if (face == 16 && key_with_last_click != SDLK_UNKNOWN)
                schedule_key(at + 20, key_with_last_click);
            click_chip(at, face, 0);
            click_chip(at + 20, face, 1);
            at += 40;
            if (face <= 14) { // a miss: the first chips of the next two faces
                click_chip(at, face + 1, 0);
                click_chip(at + 20, face + 2, 0);
                at += 1200;
            }
        }
        return at + 3200; // the last pair's celebration
    }
    // Runs the loop, counting the flips that show the top-ten table: its gradient starts at
    // (50, 130, 180) on the first line, and the table is flipped once each time it is shown.
    int run_and_count_tables(void)
    {
        static AppLoopTest *self;
        self = this;
        reset_flip_probe();
        set_flip_hook([] {
            if (pixel_is(screen, 600, 0, 50, 130, 180))
                self->tables_shown++;
        });
        int result = app_loop();
        reset_flip_probe();
        return result;
    }
};

TEST_F(AppLoopTest, ExitEndsTheLoop)
{
    Uint32 t = choose(100, EXIT_X, EXIT_Y);
    EXPECT_EQ(app_loop(), QUIT_CODE);
    EXPECT_LT(fake_now(), t + 100);
    EXPECT_EQ(menu_background, nullptr) << "the menu's assets are freed";
}

TEST_F(AppLoopTest, WindowCloseInTheMenuEndsTheLoop)
{
    schedule_quit(100);
    EXPECT_EQ(app_loop(), QUIT_CODE);
}

TEST_F(AppLoopTest, ScreenModeSwitchesAndTheMenuComesBack)
{
    video_mode_log_clear();
    Uint32 t = choose(100, MODE_X, MODE_Y);
    t = choose(t + 200, MODE_X, MODE_Y);
    t = choose(t + 200, MODE_X, MODE_Y);
    schedule_mouse_move(t + 200, 10, 10);
    choose(t + 400, EXIT_X, EXIT_Y);
    EXPECT_EQ(app_loop(), QUIT_CODE);
    EXPECT_EQ(fullscreen, 1) << "three switches end in full screen";
    // Full screen alone, then a plain software window, never the start-up flags.
    EXPECT_EQ(video_mode_log_text(), "640 480 16 0x80000000\n"
                                     "640 480 16 0x00000000\n"
                                     "640 480 16 0x80000000\n");
}

TEST_F(AppLoopTest, ScoresShowsTheTableUntilTheRightButton)
{
    Uint32 t = choose(100, SCORES_X, SCORES_Y);
    schedule_button(t + 300, SDL_BUTTON_RIGHT);
    choose(t + 500, EXIT_X, EXIT_Y);
    EXPECT_EQ(run_and_count_tables(), QUIT_CODE);
    EXPECT_EQ(tables_shown, 1);
}

TEST_F(AppLoopTest, F10InARoundEndsTheProgramWithoutTheMenu)
{
    schedule_click(100, PLAY_X, PLAY_Y);
    schedule_key(400, SDLK_F10);
    schedule_click(2000, EXIT_X, EXIT_Y); // would end a menu shown again
    EXPECT_EQ(run_and_count_tables(), QUIT_CODE);
    EXPECT_LT(fake_now(), 2000u);
    EXPECT_EQ(tables_shown, 0) << "no high-score step after F10";
}

TEST_F(AppLoopTest, EscapeLeadsThroughTheTableBackToTheMenu)
{
    schedule_click(100, PLAY_X, PLAY_Y);
    schedule_key(400, SDLK_ESCAPE);
    schedule_button(600, SDL_BUTTON_RIGHT);
    choose(1000, EXIT_X, EXIT_Y);
    EXPECT_EQ(run_and_count_tables(), QUIT_CODE);
    EXPECT_GT(fake_now(), 1000u);
    EXPECT_EQ(tables_shown, 1);
}

// A key pressed in the frame that clears the board becomes the menu's next choice.
struct LastKeyCase {
    SDLKey key;
    int tables; // times the table is shown, each ended by a right click
    int ends_program;
    int fullscreen_after;
};

TEST_F(AppLoopTest, KeyInTheLastFrameOfARoundActsAsAMenuChoice)
{
    const LastKeyCase cases[] = {
        {SDLK_RIGHT, 1, 0, 1}, // the mode switches, then the menu
        {SDLK_UP, 2, 0, 0},    // the table once more, then the menu
        {SDLK_DOWN, 1, 1, 0},  // the program ends after the high-score step
        {SDLK_LEFT, 1, 0, 0},  // back to the menu
    };
    for (const LastKeyCase &c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.key));
        if (fullscreen)
            toggle_screen_mode();
        use_fake_time(0);
        clear_scheduled_events();
        tables_shown = 0;
        SDL_WarpMouse(10, 10); // off every item, so the first click takes PLAY
        drain_events();

        schedule_click(100, PLAY_X, PLAY_Y);
        Uint32 end = clear_board(500, c.key);
        for (int i = 0; i < c.tables; i++)
            schedule_button(end + 100 + 100 * i, SDL_BUTTON_RIGHT);
        Uint32 menu_again = end + 1000;
        schedule_mouse_move(menu_again, 10, 10);
        choose(menu_again + 100, EXIT_X, EXIT_Y);

        EXPECT_EQ(run_and_count_tables(), QUIT_CODE);
        EXPECT_TRUE(all_matched()) << board_text();
        EXPECT_EQ(score, 15 * 10 + 40);
        EXPECT_EQ(tables_shown, c.tables);
        if (c.ends_program)
            EXPECT_LT(fake_now(), menu_again);
        else
            EXPECT_GT(fake_now(), menu_again);
        EXPECT_EQ(fullscreen, c.fullscreen_after);
        // Left unused after an ending round: the way to EXIT.
        EXPECT_EQ(scheduled_events_left(), c.ends_program ? 4 : 0);
    }
}
