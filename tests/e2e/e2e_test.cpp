// e2e_test.cpp -- a robot plays the real game in a real window: a whole round with the name
// entry and the table, Escape and F10 in a round, and the menu's other items
#include "bot.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>

static Bot bot;

static const char START_LINES[] = "System init Ok.\n   Entering game...\n";
static const char FAREWELL[] = "\nThanks for Playing\n";

// What the game wrote to standard error; the Windows C library ends its lines with CR LF.
static std::string game_errors(void)
{
    std::string errors = file_text(bot_path(&bot, "stderr.txt"));
    errors.erase(std::remove(errors.begin(), errors.end(), '\r'), errors.end());
    return errors;
}

// The game ends by itself within the time given: status 0 and its lines on standard error.
static void expect_clean_exit(double seconds)
{
    int status = -1;
    ASSERT_TRUE(wait_exit(bot.pid, seconds, &status)) << "the game did not end";
    bot.pid = 0;
    EXPECT_EQ(status, 0);
    std::string errors = game_errors();
    EXPECT_NE(errors.find(START_LINES), std::string::npos) << errors;
    EXPECT_NE(errors.find(FAREWELL), std::string::npos) << errors;
}

// The game started on the table it ships with, that table's bytes kept in *before and its rows
// read into rows, until the menu shows with PLAY lit.
static void launch_on_shipped_table(const char *scenario, std::string *before,
                                    ScoreEntry rows[NUM_SCORE_ROWS])
{
    ASSERT_TRUE(bot_begin(&bot, scenario, NULL));
    *before = file_text(bot.scores);
    ASSERT_TRUE(read_rows(bot.scores, rows));
    ASSERT_TRUE(bot_launch(&bot, 1));
    ASSERT_EQ(wait_menu(&bot, SCREEN_WAIT), ITEM_PLAY);
}

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        bot.game = E2E_GAME;
        bot.data_dir = E2E_DATA_DIR;
        bot.under_wine = 0;
        bot.in_page = 0;
        // A folder per runtime, so that the second pass keeps the first one's pictures and logs;
        // QUORB_E2E_OUTPUT puts them elsewhere, for a run by hand beside the tests.
        const char *output = getenv("QUORB_E2E_OUTPUT");
        bot.out_dir = std::string(output ? output : E2E_OUTPUT_DIR) + "/" +
                      sdl_runtime_name(sdl_runtime());
        bot.log = NULL;
        ASSERT_TRUE(display_connect()) << "no X display; run under with_xvfb.sh";
    }
    void TearDown() override
    {
        stop_process(bot.pid);
        bot.pid = 0;
        stop_process(manager);
        manager = 0;
        if (bot.log)
            fclose(bot.log);
        bot.log = NULL;
    }

    pid_t manager = 0; // the window manager some cases run under
};

// A table that any cleared board enters somewhere in the middle; no score a round can make
// (always 10 more than a multiple of 30) ties with one of its rows.
static const ScoreEntry middle_rows[NUM_SCORE_ROWS] = {
    {{'A', 'L', 'T', 'A', 'I', 'R', ' ', ' ', ' ', ' '}, 95, 3600},
    {{'B', 'E', 'L', 'L', 'A', 'T', 'R', 'I', 'X', ' '}, 110, 2790},
    {{'C', 'A', 'P', 'E', 'L', 'L', 'A', ' ', ' ', ' '}, 130, 2190},
    {{'D', 'E', 'N', 'E', 'B', ' ', ' ', ' ', ' ', ' '}, 150, 1800},
    {{'E', 'N', 'I', 'F', ' ', ' ', ' ', ' ', ' ', ' '}, 170, 1500},
    {{'F', 'O', 'M', 'A', 'L', 'H', 'A', 'U', 'T', ' '}, 190, 1260},
    {{'G', 'I', 'E', 'N', 'A', 'H', ' ', ' ', ' ', ' '}, 210, 1050},
    {{'H', 'A', 'D', 'A', 'R', ' ', ' ', ' ', ' ', ' '}, 230, 840},
    {{'I', 'Z', 'A', 'R', ' ', ' ', ' ', ' ', ' ', ' '}, 250, 630},
    {{'J', 'A', 'B', 'B', 'A', 'H', ' ', ' ', ' ', ' '}, 270, 360},
};

// Where one whole round's sounds lie on the recording.
struct RoundSounds {
    double start, end, right_click, menu_back;
};

// From PLAY to the menu again, with a table from which any cleared board enters somewhere in
// the middle (start: middle_rows written to the game's table, or the rows a web page's table
// starts from): the round, the name box, the table, the fade. expected: the table after it.
static void play_whole_round(ScoreEntry expected[NUM_SCORE_ROWS], RoundSounds *sounds,
                             const ScoreEntry *start = middle_rows)
{
    ASSERT_TRUE(write_rows(bot.scores, start));
    ASSERT_TRUE(choose(&bot, ITEM_PLAY, board_face_down, SCREEN_WAIT));
    bot_new_round(&bot);
    sounds->start = bot.answered;
    ASSERT_TRUE(play_round(&bot));

    // The round's result: the HUD under the name box, the robot's own count, the wall clock.
    int hud_seconds = -1, hud_score = -1;
    ASSERT_TRUE(wait_name_box(&bot, SCREEN_WAIT, &hud_seconds, &hud_score)) << "no name box";
    double round_end = bot_time(&bot);
    sounds->end = bot_heard(&bot);
    const Memory &m = bot.memory;
    EXPECT_EQ(hud_score, m.score);
    EXPECT_GE(m.turns, 16);
    EXPECT_LE(m.turns, 32);
    double played = round_end - bot.round_start - bot.celebrating;
    double stalls = bot.stalled - bot.round_stalled;
    bot_log(&bot, "round: %.2f s on the wall clock, %.2f s of it in celebrations, %.2f s stalled",
            round_end - bot.round_start, bot.celebrating, stalls);
    // The game's clock never runs ahead of the wall clock; it falls behind by what the clamp
    // drops from stalled frames.
    EXPECT_LE(hud_seconds, played + 1.0) << "the HUD's time against the robot's clock";
    EXPECT_GE(hud_seconds, played - 2.0 - stalls) << "the HUD's time against the robot's clock";

    ASSERT_TRUE(bot_type_name(&bot, "robo7", "ROBO7"));
    int place = place_of(start, m.score, hud_seconds + 0.5);
    ASSERT_GE(place, 0);
    for (int r = 0, from = 0; r < NUM_SCORE_ROWS; r++) {
        if (r == place) {
            ScoreEntry mine = {{'R', 'O', 'B', 'O', '7', ' ', ' ', ' ', ' ', ' '}, hud_seconds, m.score};
            expected[r] = mine;
        } else {
            expected[r] = start[from++];
        }
    }
    ASSERT_TRUE(check_table(&bot, expected));
    double right_click = 0;
    ASSERT_TRUE(leave_table(&bot, &right_click, &sounds->right_click));
    ASSERT_EQ(wait_menu(&bot, SCREEN_WAIT), ITEM_PLAY);
    double menu_back = bot_time(&bot);
    sounds->menu_back = bot_heard(&bot);
    EXPECT_GE(menu_back - right_click, 1.3) << "the menu came back before the music faded";
    if (bot.recording.empty())
        return;
    EXPECT_GE(sounds->menu_back - sounds->right_click, 1.3) << "the menu came back before the fade";
    ASSERT_TRUE(wait_heard(&bot, sounds->menu_back + 1.0)); // the silence after the fade
}

static void expect_stored(const ScoreEntry expected[NUM_SCORE_ROWS])
{
    ScoreEntry stored[NUM_SCORE_ROWS];
    ASSERT_EQ(file_text(bot.scores).size(), (size_t)SCORE_FILE_SIZE);
    ASSERT_TRUE(read_rows(bot.scores, stored));
    for (int r = 0; r < NUM_SCORE_ROWS; r++) {
        EXPECT_EQ(name_text(stored[r].name), name_text(expected[r].name)) << "row " << r;
        EXPECT_EQ(stored[r].time, expected[r].time) << "row " << r;
        EXPECT_EQ(stored[r].score, expected[r].score) << "row " << r;
    }
}

// Each round's music, and its fade once the table is left.
static void expect_round_sounds(const Ears &ears, const RoundSounds &r, std::string *heard)
{
    EXPECT_TRUE(ears_music_during(&ears, r.start + 0.5, r.end, heard)) << *heard;
    EXPECT_TRUE(ears_fade_after(&ears, r.right_click, r.menu_back + 0.9, heard)) << *heard;
}

// Whole rounds one after the other in one run of the game, then EXIT: each with every check,
// then the table kept in the file and every sound of every round.
static void play_rounds(const char *scenario, int rounds)
{
    ASSERT_TRUE(bot_begin(&bot, scenario, middle_rows));
    ASSERT_TRUE(bot_launch(&bot, 1));
    ASSERT_EQ(wait_menu(&bot, SCREEN_WAIT), ITEM_PLAY);
    bot_shot(&bot, "menu");
    ScoreEntry expected[NUM_SCORE_ROWS];
    std::vector<RoundSounds> sounds((size_t)rounds);
    for (int r = 0; r < rounds; r++) {
        play_whole_round(expected, &sounds[(size_t)r]);
        if (::testing::Test::HasFailure())
            return;
        bot_log(&bot, "round %d of %d played", r + 1, rounds);
    }
    ASSERT_TRUE(choose(&bot, ITEM_EXIT, window_gone, SCREEN_WAIT));
    expect_clean_exit(SCREEN_WAIT);
    expect_stored(expected);

    Ears ears;
    std::string heard;
    ASSERT_TRUE(ears_load(&ears, bot.data_dir, bot_path(&bot, "sound.raw")));
    EXPECT_TRUE(ears_check_cues(&ears, bot.cues, &heard)) << heard;
    for (const RoundSounds &r : sounds)
        expect_round_sounds(ears, r, &heard);
    bot_log(&bot, "what the robot heard:\n%s", heard.c_str());
}

TEST_F(EndToEnd, BotPlaysAWholeRound) { play_rounds("whole_round", 1); }

// Faults that come once in many rounds: run by hand with the number of rounds in
// QUORB_E2E_ROUNDS (a round takes about a minute), e.g.
//   QUORB_E2E_ROUNDS=20 tests/driver/with_xvfb.sh e2e_test --gtest_filter=EndToEnd.ManyRounds
TEST_F(EndToEnd, ManyRounds)
{
    const char *count = getenv("QUORB_E2E_ROUNDS");
    int rounds = count ? atoi(count) : 0;
    if (rounds <= 0)
        GTEST_SKIP() << "set QUORB_E2E_ROUNDS to the number of rounds to play";
    play_rounds("many_rounds", rounds);
}

// The Windows program from the unpacked zip, under Wine (tests/windows/wine_test.sh gives its
// place and the Wine prefix): a whole round, then EXIT, with no sound to hear; the row lands in
// the player's own table in %APPDATA%, byte for byte, and the folder the zip unpacked to keeps
// the table it shipped.
TEST_F(EndToEnd, WindowsProgramPlaysAWholeRound)
{
    const char *program = getenv("QUORB_WINE_PROGRAM"), *table = getenv("QUORB_WINE_SCORES");
    if (!program || !table)
        GTEST_SKIP() << "set QUORB_WINE_PROGRAM (quorbilatrixon.exe as unpacked) and "
                        "QUORB_WINE_SCORES (its table in the Wine prefix's %APPDATA%)";
    bot.under_wine = 1;
    bot.game = program;
    bot.scores = table;
    ASSERT_TRUE(bot_begin(&bot, "windows_round", middle_rows));
    std::string shipped = bot_path(&bot, "Data/scores.dat"), shipped_bytes = file_text(shipped);
    ASSERT_TRUE(bot_launch(&bot, 0));
    ASSERT_EQ(wait_menu(&bot, SCREEN_WAIT), ITEM_PLAY);
    bot_shot(&bot, "menu");
    ScoreEntry expected[NUM_SCORE_ROWS];
    RoundSounds sounds;
    play_whole_round(expected, &sounds);
    if (::testing::Test::HasFailure())
        return;
    ASSERT_TRUE(choose(&bot, ITEM_EXIT, window_gone, SCREEN_WAIT));
    expect_clean_exit(SCREEN_WAIT);

    std::string written = bot_path(&bot, "expected_scores.dat");
    ASSERT_TRUE(write_rows(written, expected));
    EXPECT_EQ(file_text(bot.scores), file_text(written)) << "the table in %APPDATA%";
    expect_stored(expected);
    EXPECT_EQ(file_text(shipped), shipped_bytes) << "the game wrote into its own folder";
}

// The page in place of the game once it has ended: the picture's corners are the page's colour.
static int page_ended(Bot *)
{
    static const uint16_t PAGE = rgb565(0x11, 0x11, 0x11); // #111
    const Frame *f = &sight.frame;
    return look() && f->px[0][0] == PAGE && f->px[0][VIEW_W - 1] == PAGE &&
           f->px[VIEW_H - 1][0] == PAGE && f->px[VIEW_H - 1][VIEW_W - 1] == PAGE;
}

// Where the page shows the game: in the page (the place web_test.sh gives), and in full screen,
// where the page centres it on the screen.
static const char *page_caption;
static int page_x, page_y;

static int page_menu_at(Bot *b, int x, int y)
{
    view_page(page_caption, x, y);
    return wait_menu(b, 0) != 0;
}

static int page_in_window(Bot *b) { return page_menu_at(b, page_x, page_y); }

static int page_full_screen(Bot *b)
{
    int w, h;
    screen_size(&w, &h);
    return page_menu_at(b, (w - VIEW_W) / 2, (h - VIEW_H) / 2);
}

// The whole screen beside the robot's pictures: where the page showed the game when a step
// that looks for it in one place failed.
static void keep_screen(const char *name)
{
    ScreenShot shot;
    if (screen_grab(&shot))
        save_shot_png(&shot, bot.out_dir + "/" + bot.scenario + "_" + name + ".png");
}

// Once the page has moved the game on the screen, the game knows the pointer only where it last
// moved, and the item still lit from the last choice may not be the one under it: light PLAY
// first, so that the next choice's highlight is one the game drew for the pointer.
static int point_at_play_again(void) { return hover_item(ITEM_PLAY, SCREEN_WAIT); }

// SCREEN MODE fills the screen with the game; the browser's own Esc leaves full screen, and the
// page tells the game, so that the next SCREEN MODE fills the screen again rather than "leaving"
// a full screen the game would otherwise still believe in.
static void full_screen_and_back_by_the_browsers_key(void)
{
    struct KeepScreenOnFailure {
        ~KeepScreenOnFailure()
        {
            if (::testing::Test::HasFatalFailure())
                keep_screen("full_screen_failed");
        }
    } keep;
    ASSERT_TRUE(choose(&bot, ITEM_SCREEN_MODE, page_full_screen, SCREEN_WAIT)) << "the page did not fill the screen";
    bot_shot(&bot, "full_screen_menu");
    ASSERT_TRUE(view_key("Escape"));
    ASSERT_TRUE(wait_until([] { return page_in_window(&bot); }, SCREEN_WAIT))
        << "the browser's Esc did not bring the page back from full screen";
    ASSERT_TRUE(point_at_play_again());
    ASSERT_TRUE(choose(&bot, ITEM_SCREEN_MODE, page_full_screen, SCREEN_WAIT))
        << "SCREEN MODE after the browser's Esc did not fill the screen again";
    ASSERT_TRUE(point_at_play_again());
    ASSERT_TRUE(choose(&bot, ITEM_SCREEN_MODE, page_in_window, SCREEN_WAIT)) << "SCREEN MODE did not leave full screen";
}

// The web page in a browser (tests/web/web_test.sh gives the command that opens it, the
// browser window's caption and where on the screen the page shows the game): its menu is the
// Linux program's, pixel for pixel at the game's 16-bit precision; a whole round, the name
// typed and the table read, from the table the page ships; EXIT leaves the page that says the
// game has ended. The browser closed and opened again, the table still holds the new row, and
// full screen comes and goes by SCREEN MODE and by the browser's own key.
TEST_F(EndToEnd, WebPagePlaysAWholeRound)
{
    const char *command = getenv("QUORB_PAGE_COMMAND"), *caption = getenv("QUORB_PAGE_CAPTION");
    if (!command || !caption)
        GTEST_SKIP() << "set QUORB_PAGE_COMMAND (opens the page) and QUORB_PAGE_CAPTION (the "
                        "browser window's name)";
    static Frame linux_menu;
    view_top_bits();
    ASSERT_TRUE(bot_begin(&bot, "linux_menu", NULL));
    ASSERT_TRUE(bot_launch(&bot, 0));
    ASSERT_EQ(wait_menu(&bot, SCREEN_WAIT), ITEM_PLAY);
    linux_menu = sight.frame;
    stop_process(bot.pid);
    bot.pid = 0;
    ASSERT_TRUE(view_wait_gone(SCREEN_WAIT));

    // The page shows the game wherever the browser lays it out: the robot looks for the
    // Linux program's menu on the screen, and plays there.
    page_caption = caption;
    view_page(caption, 0, 0);
    bot.game = command;
    bot.in_page = 1;
    ScoreEntry shipped[NUM_SCORE_ROWS];
    ASSERT_TRUE(read_rows(std::string(E2E_DATA_DIR) + "/scores.dat", shipped));
    ASSERT_TRUE(bot_begin(&bot, "web_round", NULL));
    ASSERT_TRUE(bot_launch(&bot, 0));
    if (!wait_until([] { return screen_find(linux_menu, &page_x, &page_y); }, SCREEN_WAIT)) {
        keep_screen("menu_not_found");
        FAIL() << "the Linux program's menu nowhere on the screen";
    }
    bot_log(&bot, "the page shows the game at %d,%d", page_x, page_y);
    view_page(caption, page_x, page_y);
    ASSERT_EQ(wait_menu(&bot, SCREEN_WAIT), ITEM_PLAY);
    bot_shot(&bot, "menu");
    int differ = 0;
    for (int py = 0; py < VIEW_H; py++)
        for (int px = 0; px < VIEW_W; px++)
            differ += sight.frame.px[py][px] != linux_menu.px[py][px];
    EXPECT_EQ(differ, 0) << "pixels of the page's menu unlike the Linux program's";
    ScoreEntry expected[NUM_SCORE_ROWS];
    RoundSounds sounds;
    play_whole_round(expected, &sounds, shipped);
    if (::testing::Test::HasFailure())
        return;
    ASSERT_TRUE(choose(&bot, ITEM_EXIT, page_ended, SCREEN_WAIT));
    bot_shot(&bot, "ended");

    // The browser closed as a player closes it, by its window's close button: a browser ends
    // then as it ends on a desktop, where a signal would end some of them as if they crashed.
    ASSERT_TRUE(close_window(page_caption)) << "no browser window to close";
    int status = -1;
    ASSERT_TRUE(wait_exit(bot.pid, SCREEN_WAIT, &status)) << "the browser did not close";
    bot.pid = 0;
    ASSERT_TRUE(view_wait_gone(SCREEN_WAIT));
    ASSERT_TRUE(bot_launch(&bot, 0));
    ASSERT_TRUE(wait_until([] { return screen_find(linux_menu, &page_x, &page_y); }, SCREEN_WAIT))
        << "the Linux program's menu nowhere on the screen after the browser started again";
    view_page(page_caption, page_x, page_y);
    ASSERT_EQ(wait_menu(&bot, SCREEN_WAIT), ITEM_PLAY);
    // This page's first press, a quick click: the press and its release reach the page at once,
    // while the press also starts the page's sound. The menu takes a press only as the last
    // event of its poll, so the page must hand the game the release in a later poll.
    ASSERT_TRUE(hover_item(ITEM_SCORES, SCREEN_WAIT));
    view_button(1);
    ASSERT_TRUE(wait_until([] { return table_shown(&bot); }, SCREEN_WAIT)) << "a quick first click on SCORES was lost";
    bot_shot(&bot, "table_again");
    ASSERT_TRUE(check_table(&bot, expected));
    double right_click, right_click_sound;
    ASSERT_TRUE(leave_table(&bot, &right_click, &right_click_sound));
    ASSERT_EQ(wait_menu(&bot, SCREEN_WAIT), ITEM_PLAY);
    full_screen_and_back_by_the_browsers_key();
}

// The web page in Chromium as a phone on its side shows it (tests/web/phone_test.sh gives the
// site and its data), played by touch alone, the mouse never used: a quick tap on SCORES while
// PLAY is lit shows the table, a finger held on it leaves it; then a whole round, every chip
// tapped, the name typed into the page's field as a phone's keyboard types, the table read and
// left by a finger held on it.
TEST_F(EndToEnd, PhonePlaysAWholeRoundByTouch)
{
    const char *site = getenv("QUORB_PHONE_SITE"), *data = getenv("QUORB_PHONE_DATA");
    if (!site || !data)
        GTEST_SKIP() << "set QUORB_PHONE_SITE (the site scripts/web.sh writes) and QUORB_PHONE_DATA "
                        "(the data folder its program holds)";
    struct StopBrowser {
        ~StopBrowser() { phone_stop(); }
    } stop;
    bot.data_dir = data;
    bot.game = std::string(site) + "/index.html"; // the scratch copy's program stands for the page
    bot.in_page = 1;
    ScoreEntry shipped[NUM_SCORE_ROWS];
    ASSERT_TRUE(read_rows(std::string(data) + "/scores.dat", shipped));
    ASSERT_TRUE(bot_begin(&bot, "phone_round", NULL));
    std::string address = phone_serve(site, bot.out_dir + "/phone_round-browser"), page;
    ASSERT_FALSE(address.empty());
    ASSERT_TRUE(phone_launch(&bot, LANDSCAPE_PHONE, address, &page));
    ASSERT_EQ(wait_menu(&bot, SCREEN_WAIT), ITEM_PLAY);
    bot_shot(&bot, "menu");

    // The finger lands on SCORES and lifts at once: the menu must choose what it lands on, not
    // what was lit before.
    int x, y;
    menu_item_point(ITEM_SCORES, &x, &y);
    ASSERT_TRUE(devtools_view_touch(page, x, y, 1) && devtools_view_touch(page, x, y, 0));
    if (!wait_until([] { return table_shown(&bot); }, SCREEN_WAIT)) {
        bot_keep_recent(&bot, "scores_tap");
        FAIL() << "a quick tap on SCORES was lost (the latest pictures are " << bot.scenario
               << "_scores_tap_recent*.png)";
    }
    ASSERT_TRUE(check_table(&bot, shipped));
    double held, held_sound;
    ASSERT_TRUE(leave_table(&bot, &held, &held_sound));
    ASSERT_EQ(wait_menu(&bot, SCREEN_WAIT), ITEM_PLAY);

    ScoreEntry expected[NUM_SCORE_ROWS];
    RoundSounds sounds;
    play_whole_round(expected, &sounds, shipped);
    if (::testing::Test::HasFailure())
        return;
    EXPECT_EQ(phone_page_seen(page, "field"),
              "input insertText r\ninput insertText o\ninput insertText b\ninput insertText o\n"
              "input insertText 7\nkeydown 13")
        << "what reached the name field";
    EXPECT_EQ(phone_page_seen(page, "mouse"), "0") << "mouse events reached the page";
}

// Until the window closes, no picture may show the name box or the table.
static int gone_without_high_scores(double seconds)
{
    int high_scores = 0;
    int gone = wait_until([&] {
        if (window_gone(&bot))
            return 1;
        high_scores = look() && (sees_table(&sight.frame, &sight.art) ||
                                 sees_name_box(&sight.frame, &sight.art));
        return high_scores;
    }, seconds, 0.01);
    if (high_scores)
        ADD_FAILURE() << "a high-score screen came up";
    else if (!gone)
        ADD_FAILURE() << "the window stayed";
    return gone && !high_scores;
}

// After Escape the table comes without a name box.
static int table_without_name_box(double seconds)
{
    int name_box = 0;
    int table = wait_until([&] {
        if (table_shown(&bot))
            return 1;
        name_box = sees_name_box(&sight.frame, &sight.art);
        return name_box;
    }, seconds, 0.003);
    if (name_box)
        ADD_FAILURE() << "a score of " << bot.memory.score << " asked for a name";
    else if (!table)
        ADD_FAILURE() << "no table after Escape";
    return table && !name_box;
}

TEST_F(EndToEnd, EscapeKeepsTableAndF10Quits)
{
    std::string before;
    ScoreEntry rows[NUM_SCORE_ROWS];
    ASSERT_NO_FATAL_FAILURE(launch_on_shipped_table("escape_and_f10", &before, rows));

    // Two turns, then Escape: too few points for the table, which comes unchanged.
    ASSERT_TRUE(choose(&bot, ITEM_PLAY, board_face_down, SCREEN_WAIT));
    bot_new_round(&bot);
    double first_start = bot.answered;
    ASSERT_TRUE(play_turn(&bot));
    ASSERT_TRUE(play_turn(&bot));
    ASSERT_LT(bot.memory.score, rows[NUM_SCORE_ROWS - 1].score);
    ASSERT_TRUE(wait_heard(&bot, bot.answered + 0.3)); // the last press's sounds stand apart
    double escape = bot_heard(&bot);
    view_key("Escape");
    bot_log(&bot, "Escape with score %d", bot.memory.score);
    ASSERT_TRUE(table_without_name_box(SCREEN_WAIT));
    ASSERT_TRUE(check_table(&bot, rows));
    double right_click = 0, right_click_sound = 0;
    ASSERT_TRUE(leave_table(&bot, &right_click, &right_click_sound));
    ASSERT_EQ(wait_menu(&bot, SCREEN_WAIT), ITEM_PLAY);
    double menu_back = bot_time(&bot), menu_back_sound = bot_heard(&bot);
    EXPECT_GE(menu_back - right_click, 1.3) << "the menu came back before the music faded";
    EXPECT_GE(menu_back_sound - right_click_sound, 1.3) << "the menu came back before the fade";
    EXPECT_EQ(file_text(bot.scores), before) << "Escape with a low score changed scores.dat";

    // A second round, one turn, then F10: the program ends after the fade, with no table.
    ASSERT_TRUE(wait_heard(&bot, menu_back_sound + 0.9)); // the silence after the fade
    ASSERT_TRUE(choose(&bot, ITEM_PLAY, board_face_down, SCREEN_WAIT));
    bot_new_round(&bot);
    double second_start = bot.answered;
    ASSERT_TRUE(play_turn(&bot));
    // At least a second of the round's music before F10, whatever the turn took: the music is
    // listened to from half a second after the round's start, for half a second or more.
    double listened = second_start + 1.0;
    ASSERT_TRUE(wait_heard(&bot, bot.answered + 0.3 > listened ? bot.answered + 0.3 : listened));
    double f10 = bot_time(&bot), f10_sound = bot_heard(&bot);
    view_key("F10");
    bot_log(&bot, "F10");
    ASSERT_TRUE(gone_without_high_scores(SCREEN_WAIT));
    int status = -1;
    ASSERT_TRUE(wait_exit(bot.pid, SCREEN_WAIT, &status));
    double ended = bot_time(&bot), ended_sound = bot_heard(&bot);
    bot.pid = 0;
    EXPECT_EQ(status, 0);
    EXPECT_GE(ended - f10, 1.3) << "F10 ended the program before the music faded";
    // The sound stops when the program closes its audio: right after the fade.
    EXPECT_LE(ended_sound - f10_sound, 2.5) << "F10 did not end the program at once";
    EXPECT_LE(ended - f10, 10.0) << "F10 did not end the program at once";
    std::string errors = game_errors();
    EXPECT_NE(errors.find(START_LINES), std::string::npos) << errors;
    EXPECT_NE(errors.find(FAREWELL), std::string::npos) << errors;
    EXPECT_EQ(file_text(bot.scores), before) << "scores.dat changed";

    Ears ears;
    std::string heard;
    ASSERT_TRUE(ears_load(&ears, bot.data_dir, bot_path(&bot, "sound.raw")));
    EXPECT_TRUE(ears_check_cues(&ears, bot.cues, &heard)) << heard;
    EXPECT_TRUE(ears_music_during(&ears, first_start + 0.5, escape, &heard)) << heard;
    EXPECT_TRUE(ears_fade_after(&ears, right_click_sound, menu_back_sound + 0.8, &heard))
        << heard;
    EXPECT_TRUE(ears_music_during(&ears, second_start + 0.5, f10_sound, &heard)) << heard;
    EXPECT_TRUE(ears_fade_after(&ears, f10_sound, ended_sound, &heard)) << heard;
    bot_log(&bot, "what the robot heard:\n%s", heard.c_str());
}

TEST_F(EndToEnd, ScreenModeTwiceThenScoresThenExit)
{
    // Where the runtime reaches full screen only through a window manager, openbox runs.
    if (full_screen_needs_window_manager()) {
        manager = start_window_manager();
        ASSERT_GT(manager, 0) << "openbox did not start";
    }
    std::string before;
    ScoreEntry rows[NUM_SCORE_ROWS];
    ASSERT_NO_FATAL_FAILURE(launch_on_shipped_table("menu_items", &before, rows));
    ASSERT_EQ(view_full_screen(), 0);

    ASSERT_TRUE(choose(&bot, ITEM_SCREEN_MODE, full_screen_changed, SCREEN_WAIT));
    EXPECT_EQ(view_full_screen(), 1);
    ASSERT_TRUE(hover_item(ITEM_PLAY, SCREEN_WAIT)) << "no live menu in full screen";
    bot_shot(&bot, "full_screen_menu");
    ASSERT_TRUE(choose(&bot, ITEM_SCREEN_MODE, full_screen_changed, SCREEN_WAIT));
    EXPECT_EQ(view_full_screen(), 0);
    ASSERT_TRUE(hover_item(ITEM_PLAY, SCREEN_WAIT)) << "no live menu back in a window";

    ASSERT_TRUE(choose(&bot, ITEM_SCORES, table_shown, SCREEN_WAIT));
    double table_up = bot.answered;
    ASSERT_TRUE(check_table(&bot, rows));
    ASSERT_TRUE(wait_heard(&bot, table_up + 1.0)); // a second of the table's silence
    double right_click = 0, right_click_sound = 0;
    ASSERT_TRUE(leave_table(&bot, &right_click, &right_click_sound));
    ASSERT_NE(wait_menu(&bot, SCREEN_WAIT), 0);
    // A fade would hold the table up for a second and a half of sound.
    EXPECT_LT(bot_heard(&bot) - right_click_sound, 1.0) << "a fade-out with no round before it";

    ASSERT_TRUE(choose(&bot, ITEM_EXIT, window_gone, SCREEN_WAIT));
    expect_clean_exit(SCREEN_WAIT);
    EXPECT_EQ(file_text(bot.scores), before) << "scores.dat changed";

    // The table opened from the menu plays no music.
    Ears ears;
    std::string heard;
    ASSERT_TRUE(ears_load(&ears, bot.data_dir, bot_path(&bot, "sound.raw")));
    EXPECT_TRUE(ears_silent(&ears, table_up + 0.3, right_click_sound - 0.2, &heard)) << heard;
    bot_log(&bot, "what the robot heard:\n%s", heard.c_str());
}
