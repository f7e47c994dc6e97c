// scaled_window_test.cpp -- the game's window on large desktops: as many times larger as the
// runtime can show it, each pixel of the picture a square, and the menu taking clicks where it
// shows its items
//
// Registered once per desktop size, each on an X screen of that size (XVFB_SCREEN), under
// openbox, as players run it. Every wait is on what the screen shows.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include "driver.h"

struct DesktopCase {
    const char *name;
    int screen_w, screen_h;     // the X screen it is registered under
    const char *player_scaling; // SDL12COMPAT_WINDOW_SCALING as the player set it; NULL: unset
    int compat_factor;          // how many times larger sdl12-compat shows the window
    int switch_modes;           // 1: SCREEN MODE to full screen and back before EXIT
};

static Frame one_x_menu; // the menu as a 640 x 480 window shows it, PLAY lit
static int have_one_x_menu;

// ---- reading the screen

// What the screen showed at the latest look: the game's window, and the picture where it is
// expected.
struct Seen {
    Placement window = {0, 0, 0, 0};  // the window's inside; w 0 when there is none
    int covered = 0;                  // a window covers the screen
    Placement picture = {0, 0, 0, 0}; // where the picture is expected: the window, or full screen
    ScreenShot shot;                  // the pixels there
    int lit = 0;                      // the menu's lit item there; 0 when it shows no menu
};

static Seen seen;
static int picture_full; // where the looks read the picture: 1 full screen, 0 in the window

// The picture grabbed whole into shot, read back to its 640 x 480 pixels: the pixel in the
// middle of the square each one is scaled to.
static void read_picture(const ScreenShot &shot, Frame *f)
{
    Placement whole = {0, 0, shot.w, shot.h};
    for (int y = 0; y < VIEW_H; y++)
        for (int x = 0; x < VIEW_W; x++) {
            int sx, sy;
            picture_point(whole, x, y, &sx, &sy);
            f->px[y][x] = shot.at(sx, sy);
        }
}

// The steps' look (set_look): the picture in the window, or where full screen puts it. Only
// the picture's rectangle is read: a whole 4K screen takes long.
static int look_at_screen(Frame *f)
{
    seen.lit = 0;
    if (!screen_window(GAME_CAPTION, &seen.window))
        seen.window.w = 0;
    seen.covered = screen_covered();
    seen.picture = seen.window;
    if (picture_full) {
        int sw, sh;
        screen_size(&sw, &sh);
        seen.picture = full_screen_picture(sw, sh);
    }
    const Placement &p = seen.picture;
    if (seen.covered != picture_full || !seen.window.w || !screen_grab(&seen.shot, p.x, p.y, p.w, p.h))
        return 0;
    read_picture(seen.shot, f);
    return 1;
}

// A look that finds the menu with one item lit; which one into seen.lit.
static int sees_lit_menu(void)
{
    if (!look())
        return 0;
    int lit = sees_menu(&sight.frame, &sight.art);
    seen.lit = lit >= 1 && lit <= NUM_ITEMS ? lit : 0;
    return seen.lit;
}

// Waits until the game shows its menu with `lit` lit (0: any item): full screen, or in a window
// of the factor's size. Where the picture lies comes back through p; the picture is in
// sight.frame and its pixels on the screen in seen.shot.
static int wait_for_menu(int full, int factor, int lit, Placement *p)
{
    picture_full = full;
    if (wait_until(
            [&]() -> int {
                if (!sees_lit_menu() || (lit && seen.lit != lit))
                    return 0;
                return full || (seen.window.w == factor * VIEW_W && seen.window.h == factor * VIEW_H);
            },
            SCREEN_WAIT, 0.05)) {
        *p = seen.picture;
        return 1;
    }
    ADD_FAILURE() << "expected the menu with item " << lit << " lit "
                  << (full ? "full screen" : "in a window of " + std::to_string(factor * VIEW_W) + " x " +
                                                 std::to_string(factor * VIEW_H))
                  << "; seen: window " << seen.window.w << " x " << seen.window.h << " at " << seen.window.x << ","
                  << seen.window.y << (seen.covered ? ", screen covered" : "") << ", item " << seen.lit << " lit";
    return 0;
}

// The menu's choice where the picture placed at p shows the item: the pointer waits until the
// menu lights it, then the press is held until answered() holds.
static int choose_shown(int item, int full, const Placement &p, const std::function<int()> &answered)
{
    picture_full = full;
    return choose_item_at(p, item, [&] { return sees_lit_menu() == item; }, answered, SCREEN_WAIT);
}

// ---- one run of the game

class ScaledWindow : public ::testing::TestWithParam<DesktopCase> {
protected:
    static void SetUpTestSuite()
    {
        // The player's own settings come from the cases alone.
        unsetenv("SDL12COMPAT_WINDOW_SCALING");
        unsetenv("SDL12COMPAT_SCALE_METHOD");
        connected = display_connect();
        manager = connected ? start_window_manager() : 0;
        art_read = sight_load(GAME_DATA_DIR);
        set_look(look_at_screen);
    }
    static void TearDownTestSuite() { stop_process(manager); }
    void SetUp() override
    {
        ASSERT_TRUE(connected) << "no X display; run under with_xvfb.sh";
        ASSERT_TRUE(manager > 0 && screen_has_manager()) << "openbox did not start";
        ASSERT_TRUE(art_read) << "cannot read the game's pictures and fonts in " << GAME_DATA_DIR;
        ASSERT_TRUE(mkdtemp(home));
    }
    void TearDown() override
    {
        stop_process(pid);
        view_release(1);
        rmdir(home);
    }

    // Starts the game with the player's own factor (NULL: none) and waits for its menu in a
    // window of the factor's size. The pointer waits at the screen's corner, over no item, so
    // the menu shows PLAY lit as it starts.
    int start(const char *player_scaling, int factor, Placement *p)
    {
        screen_point(0, 0);
        Launch game;
        game.args = {GAME_BINARY};
        game.env = {"SDL_AUDIODRIVER=dummy", std::string("XDG_DATA_HOME=") + home};
        if (player_scaling)
            game.env.push_back(std::string("SDL12COMPAT_WINDOW_SCALING=") + player_scaling);
        pid = spawn(game);
        return pid > 0 && wait_for_menu(0, factor, ITEM_PLAY, p);
    }

    // EXIT where the picture placed at p shows it: the game ends normally.
    void exit_at(int full, const Placement &p)
    {
        int status = -1;
        ASSERT_TRUE(choose_shown(ITEM_EXIT, full, p, [&] { return wait_exit(pid, 0, &status); }));
        pid = 0;
        EXPECT_EQ(status, 0);
    }

    // The menu of a 640 x 480 window, from a run with the player's factor of 1.
    void read_one_x_menu()
    {
        Placement p;
        ASSERT_TRUE(start("1", 1, &p)) << "the player's own factor of 1";
        one_x_menu = sight.frame;
        have_one_x_menu = 1;
        exit_at(0, p);
    }

    static int connected, art_read;
    static pid_t manager;
    pid_t pid = 0;
    char home[32] = "/tmp/quorb-scaled-window-XXXXXX";
};

int ScaledWindow::connected;
int ScaledWindow::art_read;
pid_t ScaledWindow::manager;

TEST_P(ScaledWindow, OpensAtTheFactorShowsEachPixelAsASquareAndTakesClicks)
{
    const DesktopCase &c = GetParam();
    int sw, sh;
    screen_size(&sw, &sh);
    ASSERT_TRUE(sw == c.screen_w && sh == c.screen_h)
        << "the screen is " << sw << " x " << sh << ": register this case under XVFB_SCREEN=" << c.screen_w << "x"
        << c.screen_h << "x16";
    // Classic SDL 1.2 has no scaling: its window is always 640 x 480.
    int factor = sdl_runtime() == RUNTIME_COMPAT ? c.compat_factor : 1;
    if (factor > 1 && !have_one_x_menu) {
        ASSERT_NO_FATAL_FAILURE(read_one_x_menu());
    }

    Placement p;
    ASSERT_TRUE(start(c.player_scaling, factor, &p));
    if (factor == 1 && !have_one_x_menu) {
        one_x_menu = sight.frame;
        have_one_x_menu = 1;
    }

    // The picture is the 640 x 480 one with each pixel a square of factor x factor, exactly.
    long wrong = 0;
    int first_x = -1, first_y = -1;
    for (int y = 0; y < p.h; y++)
        for (int x = 0; x < p.w; x++)
            if (seen.shot.at(x, y) != one_x_menu.px[y / factor][x / factor] && wrong++ == 0) {
                first_x = x;
                first_y = y;
            }
    EXPECT_EQ(wrong, 0) << "pixels of the window that are not the 640 x 480 picture's, the first at " << first_x
                        << "," << first_y << " of the window";

    if (c.switch_modes) {
        // SCREEN MODE where the window shows it switches to full screen, and where full screen
        // shows it back to a window of the same size. The pointer stays where it was, so
        // whichever item it lights there is lit.
        Placement full;
        ASSERT_TRUE(choose_shown(ITEM_SCREEN_MODE, 0, p, [] { return screen_covered(); }));
        ASSERT_TRUE(wait_for_menu(1, factor, 0, &full)) << "full screen after SCREEN MODE";
        ASSERT_TRUE(choose_shown(ITEM_SCREEN_MODE, 1, full, [] { return !screen_covered(); }));
        ASSERT_TRUE(wait_for_menu(0, factor, 0, &p)) << "the window again after SCREEN MODE";
    }
    exit_at(0, p);
}

// The player's own factor of 1 comes before the 2 x window, whose picture is compared with
// that run's.
INSTANTIATE_TEST_SUITE_P(Table, ScaledWindow,
                         ::testing::Values(DesktopCase{"desktop_1920x1080", 1920, 1080, NULL, 1, 0},
                                           DesktopCase{"desktop_2560x1440_player_1", 2560, 1440, "1", 1, 0},
                                           DesktopCase{"desktop_2560x1440", 2560, 1440, NULL, 2, 1},
                                           DesktopCase{"desktop_3840x2160", 3840, 2160, NULL, 3, 0}),
                         [](const ::testing::TestParamInfo<DesktopCase> &info) { return std::string(info.param.name); });
