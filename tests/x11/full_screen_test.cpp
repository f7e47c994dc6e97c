// full_screen_test.cpp -- full screen in a real window on the runtime of this pass: the smallest
// SDL 1.2 program without a window manager, and the game's command line under one; and the
// smallest program's window under a window manager that has only just started
//
// Where each runtime shows the picture in full screen comes from the driver's placement.cpp.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "driver.h"
#include "full_screen_repro.h"

class FullScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(display_connect()) << "no X display; run under with_xvfb.sh";
        fprintf(stderr, "runtime: %s, window manager: %s\n", sdl_runtime_name(sdl_runtime()),
                screen_has_manager() ? "yes" : "none");
    }
    void TearDown() override { stop_process(pid); }
    pid_t pid = 0;
};

// A program with its standard output through a pipe, whose reading end comes back in *out.
static pid_t start_piped(const std::vector<std::string> &args, int *out)
{
    Launch program;
    program.args = args;
    return spawn_piped(program, out);
}

// Reads one line of a program's output within the time given; 0 when none came.
static int read_line(int fd, double seconds, char *line, size_t size)
{
    size_t used = 0;
    fcntl(fd, F_SETFL, O_NONBLOCK);
    return wait_until(
        [&] {
            char c;
            while (read(fd, &c, 1) == 1) {
                if (c == '\n') {
                    line[used] = '\0';
                    return 1;
                }
                if (used + 2 < size)
                    line[used++] = c;
            }
            return 0;
        },
        seconds);
}

// ---- the smallest program, no window manager

static uint16_t cell_colour(int cell)
{
    const unsigned char *c = repro_colours[cell];
    return rgb565(c[0], c[1], c[2]);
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
    pid = start_piped({FULL_SCREEN_REPRO, "300"}, &out); // ended by the test
    ASSERT_GT(pid, 0);
    Placement window;
    ASSERT_TRUE(wait_until([&] { return screen_window("Full screen repro", &window); }, 20, 0.05)) << "no window";

    // Each cell's share of the screen once the picture has settled: the same in two looks.
    int sw, sh;
    screen_size(&sw, &sh);
    Placement expected = full_screen_picture(sw, sh);
    long cell_area = (long)REPRO_CELL * expected.w / VIEW_W * (REPRO_CELL * expected.h / VIEW_H);
    long count[REPRO_CELLS] = {0}, sum_x[REPRO_CELLS] = {0}, sum_y[REPRO_CELLS] = {0};
    ScreenShot shot;
    int grabbed = 1;
    int settled = wait_until(
        [&] {
            long before[REPRO_CELLS];
            for (int c = 0; c < REPRO_CELLS; c++) {
                before[c] = count[c];
                count[c] = sum_x[c] = sum_y[c] = 0;
            }
            if (!(grabbed = screen_grab(&shot)))
                return 1;
            for (int y = 0; y < shot.h; y++)
                for (int x = 0; x < shot.w; x++)
                    for (int c = 0; c < REPRO_CELLS; c++)
                        if (shot.at(x, y) == cell_colour(c)) {
                            count[c]++;
                            sum_x[c] += x;
                            sum_y[c] += y;
                        }
            int same = count[REPRO_CELLS - 1] + count[REPRO_COLS * 2] > 0;
            for (int c = 0; c < REPRO_CELLS; c++)
                same = same && count[c] == before[c];
            return same;
        },
        30, 0.1);
    ASSERT_TRUE(grabbed);
    ASSERT_TRUE(settled) << "the picture never settled";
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
        EXPECT_EQ(window.w, VIEW_W);
        EXPECT_EQ(window.h, VIEW_H);
        EXPECT_LT(whole, REPRO_CELLS);
        EXPECT_NE(pressed, target);
    } else {
        EXPECT_TRUE(screen_covered()) << "no window covers the screen";
        EXPECT_EQ(whole, REPRO_CELLS);
        EXPECT_EQ(pressed, target);
    }
}

// ---- the game's command line, under a window manager as players have one

// The menu's lines, which light and dim as the pointer moves, with a margin for the blend of a
// scaled picture.
static int on_menu_lines(int x, int y)
{
    enum { BLEND = 16 };
    return x >= MENU_X - BLEND && x < VIEW_W - MENU_X + BLEND && y >= MENU_Y - BLEND &&
           y < menu_line_y(NUM_ITEMS) + MENU_SPACING + BLEND;
}

// Share of sample points where the screen shows the menu picture placed at p. A scaled
// picture may blend neighbours, so a point matches anything between the darkest and the
// brightest of its 3 x 3 neighbours, each channel one step wider.
static double menu_shown(const ScreenShot &shot, const Art &menu, const Placement &p)
{
    int tried = 0, matched = 0;
    for (int y = 4; y < VIEW_H - 4; y += 8)
        for (int x = 4; x < VIEW_W - 4; x += 8) {
            if (on_menu_lines(x, y))
                continue;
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

// What the latest look at the screen found of the game.
struct ModeSeen {
    Placement window = {0, 0, 0, 0};
    int covered = 0;
    double share = 0; // of the menu picture where the mode puts it
};

// The game shows the menu full screen or in its window; where, through p.
static int mode_shown(const Art &menu, int full, Placement *p, ModeSeen *seen)
{
    int sw, sh;
    screen_size(&sw, &sh);
    ScreenShot shot;
    seen->covered = screen_covered();
    if (!screen_window(GAME_CAPTION, &seen->window) || seen->covered != full || !screen_grab(&shot))
        return 0;
    *p = full ? full_screen_picture(sw, sh) : Placement{seen->window.x, seen->window.y, VIEW_W, VIEW_H};
    seen->share = menu_shown(shot, menu, *p);
    return seen->share >= 0.95 && (full || (seen->window.w == VIEW_W && seen->window.h == VIEW_H));
}

static std::string mode_report(int full, const ModeSeen &seen)
{
    char text[160];
    snprintf(text, sizeof text, "expected %s: %.0f%% of the menu picture where expected; window %dx%d at %d,%d%s",
             full ? "full screen" : "a window", 100 * seen.share, seen.window.w, seen.window.h, seen.window.x,
             seen.window.y, seen.covered ? ", screen covered" : "");
    return text;
}

struct CommandLine {
    const char *name;
    std::vector<std::string> args;
    int full; // 1 when the game starts in full screen
};

class ScreenModeArgs : public FullScreen, public ::testing::WithParamInterface<CommandLine> {
protected:
    static void SetUpTestSuite() { manager = display_connect() ? start_window_manager() : 0; }
    static void TearDownTestSuite() { stop_process(manager); }
    static pid_t manager;
};

pid_t ScreenModeArgs::manager;

// A lit item is drawn in gold, red well above blue; a dim one in blue-grey. Counts the gold
// pixels of the item's hot zone rows, across the menu's lines, where the picture placed at p
// shows them. A picture scaled with blending is read by colour, not glyph for glyph.
static int lit_pixels(const ScreenShot &shot, const Placement &p, int item)
{
    const HotZone *zone = &menu_hot_zones[item - 1];
    int lit = 0;
    for (int py = zone->top; py <= zone->bottom; py += 2)
        for (int px = MENU_X; px < VIEW_W - MENU_X; px += 2) {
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

static int item_lit(const Placement &p, int item)
{
    ScreenShot shot;
    return screen_grab(&shot) && lit_pixels(shot, p, item) >= 20;
}

TEST_P(ScreenModeArgs, StartsInTheModeAskedAndTheMenuTakesClicks)
{
    ASSERT_TRUE(manager > 0 && screen_has_manager()) << "openbox did not start";
    Art menu;
    ASSERT_TRUE(load_art(std::string(GAME_DATA_DIR) + "/gfx/menuback.T8", 0, &menu));
    Launch game;
    game.args = {GAME_BINARY};
    game.args.insert(game.args.end(), GetParam().args.begin(), GetParam().args.end());
    char home[] = "/tmp/quorb-screen-mode-XXXXXX";
    ASSERT_TRUE(mkdtemp(home));
    game.env = {"SDL_AUDIODRIVER=dummy", std::string("XDG_DATA_HOME=") + home};
    pid = spawn(game);
    ASSERT_GT(pid, 0);
    int full = GetParam().full;
    Placement p;
    ModeSeen seen;
    ASSERT_TRUE(wait_until([&] { return mode_shown(menu, full, &p, &seen); }, 20, 0.1))
        << "did not start in the mode asked; " << mode_report(full, seen);

    // SCREEN MODE switches to the other mode: the press hit the item where the screen shows it.
    // The menu acts on the item it has lit, and takes a press only when it is the last event
    // it finds: the press waits for the item to light up and is held until the game answers.
    ASSERT_TRUE(hover_item_at(p, ITEM_SCREEN_MODE, [&] { return item_lit(p, ITEM_SCREEN_MODE); }, 30))
        << "SCREEN MODE never lit up";
    ASSERT_TRUE(hold_press(1, [&] { return mode_shown(menu, !full, &p, &seen); }, 30))
        << "a press on SCREEN MODE did not switch; " << mode_report(!full, seen);

    // And EXIT, in that mode, ends the game normally.
    ASSERT_TRUE(hover_item_at(p, ITEM_EXIT, [&] { return item_lit(p, ITEM_EXIT); }, 30)) << "EXIT never lit up";
    int status = -1;
    ASSERT_TRUE(hold_press(1, [&] { return wait_exit(pid, 0, &status); }, 30)) << "a press on EXIT did not end the game";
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
    pid = start_piped({WINDOW_START_REPRO, "20"}, &out);
    ASSERT_GT(pid, 0);
    char line[64] = "";
    int returned = read_line(out, 20, line, sizeof line) && strcmp(line, "window") == 0;
    Placement window = {0, 0, 0, 0};
    if (returned)
        wait_until([&] { return screen_window("Window start repro", &window); }, 20, 0.05);
    close(out);
    stop_process(manager);
    EXPECT_TRUE(returned) << "SDL_SetVideoMode did not return";
    EXPECT_EQ(window.w, VIEW_W) << "no window shown";
    EXPECT_EQ(window.h, VIEW_H) << "no window shown";
}
