// phone_page_test.cpp -- the web page on phones, tablets and desktops in Chromium: the game as
// large as each screen allows and wholly on it, and a finger's swipes and double taps over the
// game moving and zooming nothing
#include "bot.h"

#include <gtest/gtest.h>
#include <stdlib.h>

// Each screen and the size the page gives the game's canvas there, in CSS pixels to a tenth.
struct FitCase {
    PhoneScreen screen;
    double canvas_w, canvas_h;
};

static const FitCase FIT_CASES[] = {
    // Phones: no whole factor fills three quarters of the room but on the large one on its side.
    {{"landscape_phone", 915, 412, 2.625, PHONE}, 487.6, 365.7},
    {{"portrait_phone", 412, 915, 2.625, PHONE}, 412, 309},
    {{"small_portrait_phone", 360, 640, 3, PHONE}, 360, 270},
    {{"small_landscape_phone", 640, 360, 3, PHONE}, 426.7, 320},
    // Tablets: a whole factor of the device's pixels, crisp.
    {{"portrait_tablet", 1024, 1366, 2, TABLET}, 960, 720},
    {{"landscape_tablet", 1366, 1024, 2, TABLET}, 1280, 960},
    // Desktops, with the lines under the game. 1700 x 1304 leaves the game 2.5 times its size:
    // a factor rounded instead of floored would make it 1920 x 1440, larger than the window.
    {{"desktop_800x600", 800, 600, 1, DESKTOP}, 640, 480},
    {{"desktop_1400x1100", 1400, 1100, 1, DESKTOP}, 1280, 960},
    {{"desktop_1700x1304", 1700, 1304, 1, DESKTOP}, 1280, 960},
};

static const char *site, *data;
static std::string out_dir, address;

class PhonePage : public ::testing::Test {
protected:
    void SetUp() override
    {
        site = getenv("QUORB_PHONE_SITE");
        data = getenv("QUORB_PHONE_DATA");
        if (!site || !data)
            GTEST_SKIP() << "set QUORB_PHONE_SITE (the site scripts/web.sh writes) and "
                            "QUORB_PHONE_DATA (the data folder its program holds)";
        const char *output = getenv("QUORB_E2E_OUTPUT");
        out_dir = std::string(output ? output : E2E_OUTPUT_DIR) + "/phone_page";
        set_look(NULL); // the library's own look, not a robot's
        ASSERT_TRUE(sight_load(data)) << "cannot read the game's pictures in " << data;
        address = phone_serve(site, out_dir + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        ASSERT_FALSE(address.empty());
    }
    void TearDown() override { phone_stop(); }
};

static std::string evaluate(const std::string &page, const std::string &expression)
{
    std::string value;
    if (!devtools_evaluate(page, expression, &value))
        ADD_FAILURE() << expression << ": " << value;
    return value;
}

static std::vector<double> numbers(const std::string &page, const std::string &expression)
{
    std::vector<double> out;
    for (const std::string &item : json_items(evaluate(page, expression)))
        out.push_back(json_number(item));
    return out;
}

// The canvas's place on the page, and the view it lies in: left, top, width, height, the view's
// width and height, and how far the document reaches (scrollWidth, scrollHeight).
static const char CANVAS_ROOM[] = R"((() => {
  const r = document.getElementById('canvas').getBoundingClientRect();
  const d = document.documentElement;
  return [r.left, r.top, r.width, r.height, window.innerWidth, window.innerHeight, d.scrollWidth, d.scrollHeight];
})())";

// How far the page has been moved and zoomed: scrolled across, down, and the zoom of the view.
static const char MOVED[] = "[window.scrollX, window.scrollY, window.visualViewport.scale, "
                            "document.scrollingElement.scrollTop, document.scrollingElement.scrollLeft]";

static int menu_up(void) { return look() && sees_menu(&sight.frame, &sight.art) != 0; }

static int table_up(void) { return look() && sees_table(&sight.frame, &sight.art); }

static int near(double a, double b) { return a > b - 0.05 && a < b + 0.05; }

// Until the canvas has the size the case expects; then it lies wholly in the view, and the
// document reaches no further than the view, so nothing can be scrolled to.
static void expect_fit(const std::string &page, const FitCase &c, const char *when)
{
    std::vector<double> r;
    int fits = wait_until([&] {
        r = numbers(page, CANVAS_ROOM);
        return r.size() == 8 && near(r[2], c.canvas_w) && near(r[3], c.canvas_h);
    }, SCREEN_WAIT, 0.05);
    ASSERT_EQ(r.size(), 8u);
    EXPECT_TRUE(fits) << c.screen.name << " " << when << ": the canvas is " << r[2] << " x " << r[3]
                      << " CSS pixels, not " << c.canvas_w << " x " << c.canvas_h;
    EXPECT_TRUE(r[0] >= 0 && r[1] >= 0 && r[0] + r[2] <= r[4] + 0.01 && r[1] + r[3] <= r[5] + 0.01)
        << c.screen.name << " " << when << ": the canvas at " << r[0] << "," << r[1] << " size " << r[2]
        << " x " << r[3] << " is not wholly in the " << r[4] << " x " << r[5] << " view";
    EXPECT_TRUE(r[6] <= r[4] && r[7] <= r[5])
        << c.screen.name << " " << when << ": the document is " << r[6] << " x " << r[7]
        << ", larger than the " << r[4] << " x " << r[5] << " view";
}

// Every screen, each in a tab of its own that loads the page there; the menu's picture of each
// kept as the device shows it (fit_NAME.png).
TEST_F(PhonePage, FitsEveryScreen)
{
    for (const FitCase &c : FIT_CASES) {
        std::string page = phone_open(c.screen, address);
        ASSERT_FALSE(page.empty());
        view_on_page(page);
        ASSERT_TRUE(wait_until(menu_up, SCREEN_WAIT)) << "no menu on the " << c.screen.name;
        expect_fit(page, c, "after the page loaded");
        EXPECT_TRUE(view_page_shot(out_dir + "/fit_" + c.screen.name + ".png"));
        view_on_page("");
        ASSERT_TRUE(devtools_close_page(page));
    }
}

// A phone turned from portrait to its side and back: the page fits the game again each time.
TEST_F(PhonePage, FitsAgainWhenThePhoneTurns)
{
    const FitCase &portrait = FIT_CASES[1], &landscape = FIT_CASES[0];
    std::string page = phone_open(portrait.screen, address);
    ASSERT_FALSE(page.empty());
    view_on_page(page);
    ASSERT_TRUE(wait_until(menu_up, SCREEN_WAIT));
    expect_fit(page, portrait, "at first");
    ASSERT_TRUE(phone_emulate(page, landscape.screen));
    expect_fit(page, landscape, "turned on its side");
    ASSERT_TRUE(phone_emulate(page, portrait.screen));
    expect_fit(page, portrait, "turned upright again");
}

// Nothing moved or zoomed: no scroll, the view at its own scale.
static void expect_still(const std::string &page, const char *after)
{
    std::vector<double> m = numbers(page, MOVED);
    ASSERT_EQ(m.size(), 5u);
    EXPECT_TRUE(m[0] == 0 && m[1] == 0 && m[2] == 1 && m[3] == 0 && m[4] == 0)
        << "after " << after << " the page is scrolled to " << m[0] << "," << m[1] << " (the document "
        << m[4] << "," << m[3] << ") at zoom " << m[2];
}

// A finger swiped from one point of the game's picture to another in steps (points outside the
// picture lie on the page around it).
static void swipe(const std::string &page, int x0, int y0, int x1, int y1)
{
    const int STEPS = 8;
    ASSERT_TRUE(devtools_view_touch(page, x0, y0, 1));
    for (int i = 1; i <= STEPS; i++)
        ASSERT_TRUE(devtools_view_touch_move(page, x0 + (x1 - x0) * i / STEPS, y0 + (y1 - y0) * i / STEPS));
    ASSERT_TRUE(devtools_view_touch(page, x1, y1, 0));
}

static void double_tap(const std::string &page, int x, int y)
{
    for (int i = 0; i < 2; i++)
        ASSERT_TRUE(devtools_view_touch(page, x, y, 1) && devtools_view_touch(page, x, y, 0));
}

// On the table of the ten best, which takes no tap: swipes across and down the game and a
// double tap on it, on a phone on its side and upright (where a swipe over the margin under
// the game is tried too). Between the gestures and after the finger held on the table has
// brought the menu back, the page has neither moved nor zoomed.
TEST_F(PhonePage, SwipesAndDoubleTapsMoveNothing)
{
    for (const FitCase *c : {&FIT_CASES[0], &FIT_CASES[1]}) {
        SCOPED_TRACE(c->screen.name);
        std::string page = phone_open(c->screen, address);
        ASSERT_FALSE(page.empty());
        view_on_page(page);
        ASSERT_TRUE(wait_until(menu_up, SCREEN_WAIT));
        int x, y;
        menu_item_point(ITEM_SCORES, &x, &y);
        ASSERT_TRUE(devtools_view_touch(page, x, y, 1) && devtools_view_touch(page, x, y, 0));
        ASSERT_TRUE(wait_until(table_up, SCREEN_WAIT)) << "a tap on SCORES showed no table";
        expect_still(page, "the tap on SCORES");
        ASSERT_NO_FATAL_FAILURE(swipe(page, 100, 240, 540, 240));
        expect_still(page, "a swipe across the game");
        ASSERT_NO_FATAL_FAILURE(swipe(page, 320, 60, 320, 420));
        expect_still(page, "a swipe down the game");
        ASSERT_NO_FATAL_FAILURE(swipe(page, 320, 420, 320, 60));
        expect_still(page, "a swipe up the game");
        if (c->screen.height > c->screen.width) {
            ASSERT_NO_FATAL_FAILURE(swipe(page, 320, 560, 320, 700));
            expect_still(page, "a swipe down the margin under the game");
        }
        ASSERT_NO_FATAL_FAILURE(double_tap(page, 320, 240));
        expect_still(page, "a double tap on the game");
        ASSERT_TRUE(table_up()) << "the gestures left the table: one of them became a held press";
        menu_item_point(ITEM_PLAY, &x, &y);
        view_point(x, y);
        ASSERT_TRUE(hold_press(3, [] { return !table_up(); }, SCREEN_WAIT)) << "the table stayed under a held finger";
        ASSERT_TRUE(wait_until(menu_up, SCREEN_WAIT));
        expect_still(page, "the gestures and the held finger");
        EXPECT_TRUE(view_page_shot(out_dir + "/gestures_" + c->screen.name + ".png"));
        view_on_page("");
        ASSERT_TRUE(devtools_close_page(page));
    }
}

// Quick taps, the finger lifted as soon as it is down: each on SCORES while PLAY is lit, each
// must show the table rather than choose what was lit before the finger came; a finger held on
// the table brings the menu back for the next.
TEST_F(PhonePage, QuickTapsChooseWhatTheyLandOn)
{
    const int TAPS = 10;
    std::string page = phone_open(FIT_CASES[0].screen, address);
    ASSERT_FALSE(page.empty());
    view_on_page(page);
    for (int i = 0; i < TAPS; i++) {
        SCOPED_TRACE("tap " + std::to_string(i + 1));
        ASSERT_TRUE(wait_until([] { return look() && sees_menu(&sight.frame, &sight.art) == ITEM_PLAY; }, SCREEN_WAIT))
            << "no menu with PLAY lit";
        int x, y;
        menu_item_point(ITEM_SCORES, &x, &y);
        ASSERT_TRUE(devtools_view_touch(page, x, y, 1) && devtools_view_touch(page, x, y, 0));
        int board = 0;
        ASSERT_TRUE(wait_until([&] {
            board = look() && sees_board_face_down(&sight.frame, &sight.art);
            return board || sees_table(&sight.frame, &sight.art);
        }, SCREEN_WAIT)) << "a quick tap on SCORES led nowhere";
        ASSERT_FALSE(board) << "a quick tap on SCORES chose PLAY, lit before the finger came";
        menu_item_point(ITEM_PLAY, &x, &y);
        view_point(x, y);
        ASSERT_TRUE(hold_press(3, [] { return !table_up(); }, SCREEN_WAIT)) << "the table stayed under a held finger";
    }
}
