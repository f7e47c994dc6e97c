// scaled_window_test.cpp -- the game's window on large desktops: as many times larger as the
// runtime can show it, each pixel of the picture a square, and the menu taking clicks where it
// shows its items
//
// Registered once per desktop size, each on an X screen of that size (XVFB_SCREEN), under
// openbox, as players run it. Every wait is on what the screen shows.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <functional>

#include "bot.h"
#include "driver.h"

enum { PICTURE_W = 640, PICTURE_H = 480, MENU_X = 166, MENU_Y = 200, MENU_SPACING = 35, NUM_ITEMS = 4 };

static const char *const menu_items[NUM_ITEMS] = {"    PLAY   ", "SCREEN MODE", "   SCORES  ", "    EXIT   "};
// The middle of each item's hot zone, in the picture.
static const int item_x[NUM_ITEMS] = {334, 320, 334, 334};
static const int item_y[NUM_ITEMS] = {213, 248, 283, 318};

static const double ANSWER_SECONDS = 30; // the most any answer of the game may take on a busy machine
static const double POLL_SECONDS = 0.05;

struct DesktopCase {
    const char *name;
    int screen_w, screen_h;     // the X screen it is registered under
    const char *player_scaling; // SDL12COMPAT_WINDOW_SCALING as the player set it; NULL: unset
    int compat_factor;          // how many times larger sdl12-compat shows the window
    int switch_modes;           // 1: SCREEN MODE to full screen and back before EXIT
};

static Display *pointer_display; // the test's own hand on the pointer
static BitmapFont lit_font, dim_font;
static Frame one_x_menu; // the menu as a 640 x 480 window shows it, PLAY lit
static int have_one_x_menu;

// ---- reading the screen

// The pixels of one rectangle of the screen, as the 5-6-5 values of the depth-16 screen that
// with_xvfb.sh starts. Only the picture's rectangle is read: a whole 4K screen takes long.
static int grab_area(const Placement &p, ScreenShot *shot)
{
    int sw, sh;
    screen_size(&sw, &sh);
    if (p.w <= 0 || p.h <= 0 || p.x < 0 || p.y < 0 || p.x + p.w > sw || p.y + p.h > sh)
        return 0;
    XImage *image = XGetImage(pointer_display, DefaultRootWindow(pointer_display), p.x, p.y, (unsigned)p.w,
                              (unsigned)p.h, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    int ok = image->depth == 16 && image->red_mask == 0xf800 && image->green_mask == 0x07e0;
    shot->w = p.w;
    shot->h = p.h;
    shot->px.resize((size_t)p.w * p.h);
    for (int y = 0; ok && y < p.h; y++)
        for (int x = 0; x < p.w; x++)
            shot->px[(size_t)y * p.w + x] = (uint16_t)XGetPixel(image, x, y);
    XDestroyImage(image);
    return ok;
}

// The picture grabbed whole into shot, read back to its 640 x 480 pixels: the pixel in the
// middle of the square each one is scaled to.
static void read_picture(const ScreenShot &shot, Frame *f)
{
    Placement whole = {0, 0, shot.w, shot.h};
    for (int y = 0; y < PICTURE_H; y++)
        for (int x = 0; x < PICTURE_W; x++) {
            int sx, sy;
            picture_point(whole, x, y, &sx, &sy);
            f->px[y][x] = shot.at(sx, sy);
        }
}

// The menu item shown lit while the other three show dim; 0 when the picture is no menu.
static int picture_lit_item(const Frame *f)
{
    int lit = 0;
    for (int i = 0; i < NUM_ITEMS; i++) {
        int y = MENU_Y + MENU_SPACING * i;
        if (text_shown(f, &lit_font, MENU_X, y, menu_items[i]))
            lit = lit ? -1 : i + 1;
        else if (!text_shown(f, &dim_font, MENU_X, y, menu_items[i]))
            return 0;
    }
    return lit > 0 ? lit : 0;
}

// What the screen shows now: the game's window, and the picture where it is expected.
struct Seen {
    Placement window = {0, 0, 0, 0}; // the window's inside; w 0 when there is none
    int covered = 0;                 // a window covers the screen
    Placement picture = {0, 0, 0, 0}; // where the picture is expected: the window, or full screen
    ScreenShot shot;                  // the pixels there
    int lit = 0;                      // the menu's lit item there; 0 when it shows no menu
};

// Looks at the screen, reading the picture in the window or where full screen puts it.
static void look(int full, Seen *seen, Frame *f)
{
    seen->lit = 0;
    if (!screen_window("Quorbilatrixon", &seen->window))
        seen->window.w = 0;
    seen->covered = screen_covered();
    seen->picture = seen->window;
    if (full) {
        int sw, sh;
        screen_size(&sw, &sh);
        seen->picture = full_screen_picture(sw, sh);
    }
    if (seen->covered == full && seen->window.w && grab_area(seen->picture, &seen->shot)) {
        read_picture(seen->shot, f);
        seen->lit = picture_lit_item(f);
    }
}

// Waits until the game shows its menu with `lit` lit (0: any item): full screen, or in a window
// of the factor's size. Where the picture lies comes back through p.
static int wait_for_menu(int full, int factor, int lit, Seen *seen, Frame *f, Placement *p)
{
    double end = now_seconds() + ANSWER_SECONDS;
    for (;;) {
        look(full, seen, f);
        int right_size = seen->window.w == factor * PICTURE_W && seen->window.h == factor * PICTURE_H;
        if (seen->lit && (seen->lit == lit || !lit) && (full || right_size)) {
            *p = seen->picture;
            return 1;
        }
        if (now_seconds() > end)
            break;
        pause_seconds(POLL_SECONDS);
    }
    ADD_FAILURE() << "expected the menu with item " << lit << " lit "
                  << (full ? "full screen" : "in a window of " + std::to_string(factor * PICTURE_W) + " x " +
                                                 std::to_string(factor * PICTURE_H))
                  << "; seen: window " << seen->window.w << " x " << seen->window.h << " at " << seen->window.x << ","
                  << seen->window.y << (seen->covered ? ", screen covered" : "") << ", item " << seen->lit << " lit";
    return 0;
}

// ---- the pointer

static void move_pointer(int x, int y)
{
    XTestFakeMotionEvent(pointer_display, -1, x, y, CurrentTime);
    XFlush(pointer_display);
}

static void left_button(int down)
{
    XTestFakeButtonEvent(pointer_display, 1, down ? True : False, CurrentTime);
    XFlush(pointer_display);
}

// Points at the item where the picture placed at p shows it, waits until the menu lights it,
// then presses the left button and holds it until answered() holds. The menu takes a press
// only when it is the last event it finds and ignores releases, so a press held until the
// answer shows cannot be lost.
static int choose(int item, int full, const Placement &p, const std::function<int()> &answered)
{
    int sx, sy;
    picture_point(p, item_x[item - 1], item_y[item - 1], &sx, &sy);
    move_pointer(sx, sy);
    Seen seen;
    static Frame f;
    double end = now_seconds() + ANSWER_SECONDS;
    for (look(full, &seen, &f); seen.lit != item; look(full, &seen, &f)) {
        if (now_seconds() > end) {
            ADD_FAILURE() << "item " << item << " did not light up under the pointer at " << sx << "," << sy;
            return 0;
        }
        pause_seconds(POLL_SECONDS);
    }
    left_button(1);
    int ok = 0;
    for (end = now_seconds() + ANSWER_SECONDS; !(ok = answered()) && now_seconds() < end;)
        pause_seconds(POLL_SECONDS);
    left_button(0);
    if (!ok)
        ADD_FAILURE() << "the menu did not answer a press on item " << item << " at " << sx << "," << sy;
    return ok;
}

// ---- one run of the game

class ScaledWindow : public ::testing::TestWithParam<DesktopCase> {
protected:
    static void SetUpTestSuite()
    {
        // The player's own settings come from the cases alone.
        unsetenv("SDL12COMPAT_WINDOW_SCALING");
        unsetenv("SDL12COMPAT_SCALE_METHOD");
        pointer_display = XOpenDisplay(NULL);
        manager = pointer_display && screen_connect() ? start_window_manager() : 0;
        fonts_read = load_font(std::string(GAME_DATA_DIR) + "/fonts/menu_a.T8", 1, &lit_font) &&
                     load_font(std::string(GAME_DATA_DIR) + "/fonts/menu_i.T8", 1, &dim_font);
    }
    static void TearDownTestSuite() { stop_process(manager); }
    void SetUp() override
    {
        ASSERT_TRUE(pointer_display) << "no X display; run under with_xvfb.sh";
        ASSERT_TRUE(manager > 0 && screen_has_manager()) << "openbox did not start";
        ASSERT_TRUE(fonts_read) << "cannot read the menu's fonts in " << GAME_DATA_DIR;
        ASSERT_TRUE(mkdtemp(home));
    }
    void TearDown() override
    {
        stop_process(pid);
        left_button(0);
        rmdir(home);
    }

    // Starts the game with the player's own factor (NULL: none) and waits for its menu in a
    // window of the factor's size. The pointer waits at the screen's corner, over no item, so
    // the menu shows PLAY lit as it starts.
    int start(const char *player_scaling, int factor, Placement *p, Seen *seen, Frame *f)
    {
        move_pointer(0, 0);
        std::vector<std::string> env = {"SDL_AUDIODRIVER=dummy", std::string("XDG_DATA_HOME=") + home};
        if (player_scaling)
            env.push_back(std::string("SDL12COMPAT_WINDOW_SCALING=") + player_scaling);
        pid = spawn({GAME_BINARY}, env, NULL);
        return pid > 0 && wait_for_menu(0, factor, ITEM_PLAY, seen, f, p);
    }

    // EXIT where the picture placed at p shows it: the game ends normally.
    void exit_at(int full, const Placement &p)
    {
        int status = -1;
        ASSERT_TRUE(choose(ITEM_EXIT, full, p, [&] { return wait_exit(pid, 0, &status); }));
        pid = 0;
        EXPECT_EQ(status, 0);
    }

    // The menu of a 640 x 480 window, from a run with the player's factor of 1.
    void read_one_x_menu()
    {
        Placement p;
        Seen seen;
        ASSERT_TRUE(start("1", 1, &p, &seen, &one_x_menu)) << "the player's own factor of 1";
        have_one_x_menu = 1;
        exit_at(0, p);
    }

    static pid_t manager;
    static int fonts_read;
    pid_t pid = 0;
    char home[32] = "/tmp/quorb-scaled-window-XXXXXX";
};

pid_t ScaledWindow::manager;
int ScaledWindow::fonts_read;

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
    Seen seen;
    static Frame f;
    ASSERT_TRUE(start(c.player_scaling, factor, &p, &seen, &f));
    if (factor == 1 && !have_one_x_menu) {
        one_x_menu = f;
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
        static Frame g;
        ASSERT_TRUE(choose(ITEM_SCREEN_MODE, 0, p, [] { return screen_covered(); }));
        ASSERT_TRUE(wait_for_menu(1, factor, 0, &seen, &g, &full)) << "full screen after SCREEN MODE";
        ASSERT_TRUE(choose(ITEM_SCREEN_MODE, 1, full, [] { return !screen_covered(); }));
        ASSERT_TRUE(wait_for_menu(0, factor, 0, &seen, &g, &p)) << "the window again after SCREEN MODE";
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
