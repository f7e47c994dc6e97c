// full_screen_test.cpp -- full screen in a real window on the runtime of this pass: the smallest
// SDL 1.2 program without a window manager, and the game's command line under one; and the
// smallest program's window under a window manager that has only just started
//
// What each runtime shows in full screen comes from tests/runtime/sdl_runtime.h.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "bot.h"
#include "full_screen_repro.h"
#include "driver.h"

enum { PICTURE_W = 640, PICTURE_H = 480 };

class FullScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(screen_connect()) << "no X display; run under with_xvfb.sh";
        fprintf(stderr, "runtime: %s, window manager: %s\n", sdl_runtime_name(sdl_runtime()),
                screen_has_manager() ? "yes" : "none");
    }
    void TearDown() override { stop_process(pid); }
    pid_t pid = 0;
};

// ---- the smallest program, no window manager

static uint16_t cell_colour(int cell)
{
    const unsigned char *c = repro_colours[cell];
    return rgb565(c[0], c[1], c[2]);
}

// Reads one line of a program's output within the time given; 0 when none came.
static int read_line(int fd, double seconds, char *line, size_t size)
{
    size_t used = 0;
    double end = now_seconds() + seconds;
    fcntl(fd, F_SETFL, O_NONBLOCK);
    while (now_seconds() < end) {
        ssize_t n = read(fd, line + used, 1);
        if (n == 1 && line[used] == '\n') {
            line[used] = '\0';
            return 1;
        }
        if (n == 1 && used + 2 < size)
            used++;
        else
            pause_seconds(0.01);
    }
    return 0;
}

// Reads a "press X Y" line within the time given.
static int read_press(int fd, double seconds, int *x, int *y)
{
    char line[64];
    return read_line(fd, seconds, line, sizeof line) && sscanf(line, "press %d %d", x, y) == 2;
}

TEST_F(FullScreen, SmallestProgramWithoutWindowManager)
{
    ASSERT_FALSE(screen_has_manager());
    int out = -1;
    pid = spawn({FULL_SCREEN_REPRO, "300"}, {}, &out); // ended by the test
    ASSERT_GT(pid, 0);
    Placement window;
    double end = now_seconds() + 20;
    while (!screen_window("Full screen repro", &window) && now_seconds() < end)
        pause_seconds(0.05);
    ASSERT_LT(now_seconds(), end) << "no window";

    // Each cell's share of the screen once the picture has settled.
    int sw, sh;
    screen_size(&sw, &sh);
    Placement expected = full_screen_picture(sw, sh);
    long cell_area = (long)REPRO_CELL * expected.w / PICTURE_W * (REPRO_CELL * expected.h / PICTURE_H);
    long count[REPRO_CELLS] = {0}, sum_x[REPRO_CELLS] = {0}, sum_y[REPRO_CELLS] = {0};
    ScreenShot shot;
    double settle_end = now_seconds() + 30;
    for (int settled = 0; !settled;) {
        ASSERT_LT(now_seconds(), settle_end) << "the picture never settled";
        pause_seconds(0.1);
        ASSERT_TRUE(screen_grab(&shot));
        long before[REPRO_CELLS];
        for (int c = 0; c < REPRO_CELLS; c++) {
            before[c] = count[c];
            count[c] = sum_x[c] = sum_y[c] = 0;
        }
        for (int y = 0; y < shot.h; y++)
            for (int x = 0; x < shot.w; x++)
                for (int c = 0; c < REPRO_CELLS; c++)
                    if (shot.at(x, y) == cell_colour(c)) {
                        count[c]++;
                        sum_x[c] += x;
                        sum_y[c] += y;
                    }
        settled = count[REPRO_CELLS - 1] + count[REPRO_COLS * 2] > 0;
        for (int c = 0; c < REPRO_CELLS; c++)
            settled = settled && count[c] == before[c];
    }
    int whole = 0, target = -1;
    for (int c = 0; c < REPRO_CELLS; c++) {
        whole += count[c] >= cell_area * 9 / 10;
        if (count[c] >= cell_area / 2 && target < 0 && c >= REPRO_COLS * 2)
            target = c; // a cell of the bottom row, shown on both runtimes
    }
    fprintf(stderr, "window %dx%d at %d,%d; %d of %d cells shown whole\n", window.w, window.h, window.x,
            window.y, whole, REPRO_CELLS);
    ASSERT_GE(target, 0) << "no cell of the bottom row on the screen";

    // A press in the middle of the target cell, as the screen shows it.
    int sx = (int)(sum_x[target] / count[target]), sy = (int)(sum_y[target] / count[target]);
    screen_click(sx, sy);
    int px = -1, py = -1;
    ASSERT_TRUE(read_press(out, 30, &px, &py)) << "the program saw no press";
    int pressed = py / REPRO_CELL * REPRO_COLS + px / REPRO_CELL;
    fprintf(stderr, "pressed at %d,%d on the screen: the program saw %d,%d, cell %d of cell %d\n", sx, sy, px,
            py, pressed, target);
    close(out);

    if (full_screen_needs_window_manager()) {
        // The runtime's own behaviour: the window stays small, the picture is scaled for the
        // whole screen and cut off, and the press lands in another cell than the one shown.
        EXPECT_EQ(window.w, PICTURE_W);
        EXPECT_EQ(window.h, PICTURE_H);
        EXPECT_LT(whole, REPRO_CELLS);
        EXPECT_NE(pressed, target);
    } else {
        EXPECT_TRUE(screen_covered()) << "no window covers the screen";
        EXPECT_EQ(whole, REPRO_CELLS);
        EXPECT_EQ(pressed, target);
    }
}

// ---- the game's command line, under a window manager as players have one

// Share of sample points where the screen shows the menu picture placed at p. A scaled
// picture may blend neighbours, so a point matches anything between the darkest and the
// brightest of its 3 x 3 neighbours, each channel one step wider.
static double menu_shown(const ScreenShot &shot, const Art &menu, const Placement &p)
{
    int tried = 0, matched = 0;
    for (int y = 4; y < PICTURE_H - 4; y += 8)
        for (int x = 4; x < PICTURE_W - 4; x += 8) {
            if (x >= 150 && x < 490 && y >= 190 && y < 345)
                continue; // the menu's items, lit and dimmed as the pointer moves
            int sx, sy;
            picture_point(p, x, y, &sx, &sy);
            if (sx < 0 || sy < 0 || sx >= shot.w || sy >= shot.h)
                continue;
            tried++;
            uint16_t s = shot.at(sx, sy);
            int ok = 1;
            for (int shift : {11, 5, 0}) {
                int mask = shift == 5 ? 63 : 31, lo = mask, hi = 0;
                for (int dy = -1; dy <= 1; dy++)
                    for (int dx = -1; dx <= 1; dx++) {
                        int v = menu.px[(size_t)(y + dy) * menu.w + x + dx] >> shift & mask;
                        lo = v < lo ? v : lo;
                        hi = v > hi ? v : hi;
                    }
                int v = s >> shift & mask;
                ok = ok && v >= lo - 1 && v <= hi + 1;
            }
            matched += ok;
        }
    return tried ? (double)matched / tried : 0;
}

// Waits until the game shows the menu full screen or in its window; where, through p.
static int wait_mode(const Art &menu, int full, double seconds, Placement *p)
{
    int sw, sh;
    screen_size(&sw, &sh);
    double end = now_seconds() + seconds, share = 0;
    ScreenShot shot;
    Placement window = {0, 0, 0, 0};
    do {
        if (screen_window("Quorbilatrixon", &window) && screen_covered() == full && screen_grab(&shot)) {
            *p = full ? full_screen_picture(sw, sh) : Placement{window.x, window.y, PICTURE_W, PICTURE_H};
            share = menu_shown(shot, menu, *p);
            if (share >= 0.95 && (full || (window.w == PICTURE_W && window.h == PICTURE_H)))
                return 1;
        }
        pause_seconds(0.1);
    } while (now_seconds() < end);
    fprintf(stderr, "expected %s: %.0f%% of the menu picture where expected; window %dx%d at %d,%d%s\n",
            full ? "full screen" : "a window", 100 * share, window.w, window.h, window.x, window.y,
            screen_covered() ? ", screen covered" : "");
    return 0;
}

struct CommandLine {
    const char *name;
    std::vector<std::string> args;
    int full; // 1 when the game starts in full screen
};

class ScreenModeArgs : public FullScreen, public ::testing::WithParamInterface<CommandLine> {
protected:
    static void SetUpTestSuite() { manager = screen_connect() ? start_window_manager() : 0; }
    static void TearDownTestSuite() { stop_process(manager); }
    static pid_t manager;
};

pid_t ScreenModeArgs::manager;

// The middle of SCREEN MODE and of EXIT in the picture.
enum { SCREEN_MODE_X = 320, SCREEN_MODE_Y = 248, EXIT_X = 334, EXIT_Y = 318 };

// A lit item is drawn in gold, red well above blue; a dim one in blue-grey. Counts the gold
// pixels of the line through (x, y) of the picture, across the menu's width.
static int lit_pixels(const ScreenShot &shot, const Placement &p, int y)
{
    int lit = 0;
    for (int py = y - 12; py <= y + 12; py += 2)
        for (int px = 160; px < 480; px += 2) {
            int sx, sy;
            picture_point(p, px, py, &sx, &sy);
            if (sx < 0 || sy < 0 || sx >= shot.w || sy >= shot.h)
                continue;
            uint16_t v = shot.at(sx, sy);
            int r = (v >> 11) * 255 / 31, b = (v & 31) * 255 / 31;
            lit += r > 150 && r - b > 40;
        }
    return lit;
}

// Presses the menu item at (x, y) of the picture as a player does, and leaves the button down:
// the menu acts on the item it has lit, so the press waits until the pointer's item shows lit,
// and it takes a press only when it is the last event it finds, so the caller releases the
// button once the game has answered. 0 when the item never lit up within the time given.
static int press_item(const Placement &p, int x, int y, double seconds)
{
    int sx, sy;
    picture_point(p, x, y, &sx, &sy);
    screen_point(sx, sy);
    double end = now_seconds() + seconds;
    ScreenShot shot;
    while (!(screen_grab(&shot) && lit_pixels(shot, p, y) >= 20)) {
        if (now_seconds() > end) {
            fprintf(stderr, "the item at %d,%d never lit up\n", x, y);
            return 0;
        }
        pause_seconds(0.02);
    }
    screen_button(1);
    return 1;
}

TEST_P(ScreenModeArgs, StartsInTheModeAskedAndTheMenuTakesClicks)
{
    ASSERT_TRUE(manager > 0 && screen_has_manager()) << "openbox did not start";
    Art menu;
    ASSERT_TRUE(load_art(std::string(GAME_DATA_DIR) + "/gfx/menuback.T8", 0, &menu));
    std::vector<std::string> args = {GAME_BINARY};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    char home[] = "/tmp/quorb-screen-mode-XXXXXX";
    ASSERT_TRUE(mkdtemp(home));
    pid = spawn(args, {"SDL_AUDIODRIVER=dummy", std::string("XDG_DATA_HOME=") + home}, NULL);
    ASSERT_GT(pid, 0);
    int full = GetParam().full;
    Placement p;
    ASSERT_TRUE(wait_mode(menu, full, 20, &p)) << "did not start in the mode asked";

    // SCREEN MODE switches to the other mode: the press hit the item where the screen shows it.
    ASSERT_TRUE(press_item(p, SCREEN_MODE_X, SCREEN_MODE_Y, 30));
    int switched = wait_mode(menu, !full, 30, &p);
    screen_button(0);
    ASSERT_TRUE(switched) << "a press on SCREEN MODE did not switch";

    // And EXIT, in that mode, ends the game normally.
    ASSERT_TRUE(press_item(p, EXIT_X, EXIT_Y, 30));
    int status = -1, ended = wait_exit(pid, 30, &status);
    screen_button(0);
    ASSERT_TRUE(ended) << "a press on EXIT did not end the game";
    pid = 0;
    EXPECT_EQ(status, 0);
    rmdir(home);
}

INSTANTIATE_TEST_SUITE_P(Table, ScreenModeArgs,
                         ::testing::Values(CommandLine{"none", {}, 0}, CommandLine{"f", {"-f"}, 1},
                                           CommandLine{"fullscreen", {"--fullscreen"}, 1},
                                           CommandLine{"capital_F", {"-F"}, 0},
                                           CommandLine{"fullscreenx", {"--fullscreenx"}, 0},
                                           CommandLine{"second", {"x", "--fullscreen"}, 0}),
                         [](const ::testing::TestParamInfo<CommandLine> &info) { return std::string(info.param.name); });

// ---- a program started the moment the window manager has started

// The first thing a test does under its window manager is start a program, at once. Should the
// manager be waited for too briefly, the program's window may never be mapped and classic SDL 1.2
// waits inside SDL_SetVideoMode for good (window_manager_race.sh shows it over many tries).
class WindowManagerStart : public FullScreen {};

TEST_F(WindowManagerStart, ProgramStartedAtOnceGetsItsWindow)
{
    ASSERT_FALSE(screen_has_manager()) << "a fresh server has no window manager yet";
    pid_t manager = start_window_manager();
    ASSERT_GT(manager, 0) << "openbox did not start";
    EXPECT_TRUE(screen_has_manager());
    int out = -1;
    pid = spawn({WINDOW_START_REPRO, "20"}, {}, &out);
    ASSERT_GT(pid, 0);
    char line[64] = "";
    int returned = read_line(out, 20, line, sizeof line) && strcmp(line, "window") == 0;
    Placement window = {0, 0, 0, 0};
    double end = now_seconds() + 20;
    while (returned && !screen_window("Window start repro", &window) && now_seconds() < end)
        pause_seconds(0.05);
    close(out);
    stop_process(manager);
    EXPECT_TRUE(returned) << "SDL_SetVideoMode did not return";
    EXPECT_EQ(window.w, 640) << "no window shown";
    EXPECT_EQ(window.h, 480) << "no window shown";
}
