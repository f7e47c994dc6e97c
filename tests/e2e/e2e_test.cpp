// e2e_test.cpp -- a robot plays the real game in a real window: a whole round with the name
// entry and the table, Escape and F10 in a round, and the menu's other items
#include "bot.h"

#include <gtest/gtest.h>

#include "sdl_runtime.h"
#include "x_screen.h"

static Bot bot;

static const char START_LINES[] = "System init Ok.\n   Entering game...\n";
static const char FAREWELL[] = "\nThanks for Playing\n";

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        bot.game = E2E_GAME;
        bot.data_dir = E2E_DATA_DIR;
        // A folder per runtime, so that the second pass keeps the first one's pictures and logs.
        bot.out_dir = std::string(E2E_OUTPUT_DIR) + "/" + sdl_runtime_name(sdl_runtime());
        bot.log = NULL;
        ASSERT_TRUE(view_connect() && screen_connect()) << "no X display; run under with_xvfb.sh";
    }
    void TearDown() override
    {
        stop_game(bot.pid);
        bot.pid = 0;
        stop_game(manager);
        manager = 0;
        if (bot.log)
            fclose(bot.log);
        bot.log = NULL;
    }

    // The game ends by itself within the time given: status 0 and its lines on standard error.
    void expect_clean_exit(double seconds)
    {
        int status = -1;
        ASSERT_TRUE(wait_exit(bot.pid, seconds, &status)) << "the game did not end";
        bot.pid = 0;
        EXPECT_EQ(status, 0);
        std::string errors = file_bytes(bot_path(&bot, "stderr.txt"));
        EXPECT_NE(errors.find(START_LINES), std::string::npos) << errors;
        EXPECT_NE(errors.find(FAREWELL), std::string::npos) << errors;
    }

    pid_t manager = 0; // the window manager some cases run under
};

// A table that any cleared board enters somewhere in the middle; no score a round can make
// (always 10 more than a multiple of 30) ties with one of its rows.
static const Row middle_rows[NUM_ROWS] = {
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

TEST_F(EndToEnd, BotPlaysAWholeRound)
{
    ASSERT_TRUE(bot_begin(&bot, "whole_round", middle_rows));
    ASSERT_TRUE(bot_launch(&bot, 1));
    ASSERT_EQ(wait_menu(&bot, 10), ITEM_PLAY);
    bot_shot(&bot, "menu");
    ASSERT_TRUE(choose(&bot, ITEM_PLAY, board_face_down, 5));
    bot.round_start = bot_time(&bot);
    ASSERT_TRUE(play_round(&bot));

    // The round's result: the HUD under the name box, the robot's own count, the wall clock.
    int hud_seconds = -1, hud_score = -1;
    ASSERT_TRUE(wait_name_box(&bot, 6, &hud_seconds, &hud_score)) << "no name box";
    double round_end = bot_time(&bot);
    const Memory &m = bot.memory;
    EXPECT_EQ(hud_score, m.score);
    EXPECT_GE(m.turns, 16);
    EXPECT_LE(m.turns, 32);
    double played = round_end - bot.round_start - bot.celebrating;
    bot_log(&bot, "round: %.2f s on the wall clock, %.2f s of it in celebrations",
            round_end - bot.round_start, bot.celebrating);
    EXPECT_NEAR(played, hud_seconds + 0.5, 1.5) << "the HUD's time against the robot's clock";

    ASSERT_TRUE(type_name(&bot, "robo7", "ROBO7"));
    Row expected[NUM_ROWS];
    int place = place_of(middle_rows, m.score, hud_seconds + 0.5);
    ASSERT_GE(place, 0);
    for (int r = 0, from = 0; r < NUM_ROWS; r++) {
        if (r == place) {
            Row mine = {{'R', 'O', 'B', 'O', '7', ' ', ' ', ' ', ' ', ' '}, hud_seconds, m.score};
            expected[r] = mine;
        } else {
            expected[r] = middle_rows[from++];
        }
    }
    ASSERT_TRUE(check_table(&bot, expected));
    double right_click = 0;
    ASSERT_TRUE(leave_table(&bot, &right_click));
    ASSERT_EQ(wait_menu(&bot, 8), ITEM_PLAY);
    double menu_back = bot_time(&bot);
    EXPECT_GE(menu_back - right_click, 1.3) << "the menu came back before the music faded";
    pause_seconds(1.0);
    ASSERT_TRUE(choose(&bot, ITEM_EXIT, window_gone, 8));
    expect_clean_exit(10);

    Row stored[NUM_ROWS];
    ASSERT_EQ(file_bytes(bot_path(&bot, "Data/scores.dat")).size(), (size_t)SCORE_FILE_BYTES);
    ASSERT_TRUE(read_rows(bot_path(&bot, "Data/scores.dat"), stored));
    for (int r = 0; r < NUM_ROWS; r++) {
        EXPECT_EQ(std::string(stored[r].name, NAME_LEN), std::string(expected[r].name, NAME_LEN))
            << "row " << r;
        EXPECT_EQ(stored[r].time, expected[r].time) << "row " << r;
        EXPECT_EQ(stored[r].score, expected[r].score) << "row " << r;
    }

    Ears ears;
    std::string heard;
    ASSERT_TRUE(ears_load(&ears, bot.data_dir, bot_path(&bot, "sound.raw")));
    EXPECT_TRUE(ears_check_cues(&ears, bot.cues, &heard)) << heard;
    EXPECT_TRUE(ears_music_during(&ears, bot.round_start + 0.5, round_end, &heard)) << heard;
    EXPECT_TRUE(ears_fade_after(&ears, right_click, menu_back + 0.9, &heard)) << heard;
    bot_log(&bot, "what the robot heard:\n%s", heard.c_str());
}

// Until the window closes, no picture may show the name box or the table.
static int gone_without_high_scores(double seconds)
{
    double end = now_seconds() + seconds;
    while (now_seconds() < end) {
        if (window_gone(&bot))
            return 1;
        if (bot_grab(&bot) && (table_shown(&bot) || text_shown(&bot.frame, &bot.table, 188, 228,
                                                               "ENTER YOUR NAME"))) {
            ADD_FAILURE() << "a high-score screen came up";
            return 0;
        }
        pause_seconds(0.01);
    }
    ADD_FAILURE() << "the window stayed";
    return 0;
}

// After Escape the table comes without a name box.
static int table_without_name_box(double seconds)
{
    double end = now_seconds() + seconds;
    while (now_seconds() < end) {
        if (table_shown(&bot))
            return 1;
        if (text_shown(&bot.frame, &bot.table, 188, 228, "ENTER YOUR NAME")) {
            ADD_FAILURE() << "a score of " << bot.memory.score << " asked for a name";
            return 0;
        }
        pause_seconds(0.003);
    }
    ADD_FAILURE() << "no table after Escape";
    return 0;
}

TEST_F(EndToEnd, EscapeKeepsTableAndF10Quits)
{
    ASSERT_TRUE(bot_begin(&bot, "escape_and_f10", NULL));
    std::string scores = bot_path(&bot, "Data/scores.dat"), before = file_bytes(scores);
    Row rows[NUM_ROWS];
    ASSERT_TRUE(read_rows(scores, rows));
    ASSERT_TRUE(bot_launch(&bot, 1));
    ASSERT_EQ(wait_menu(&bot, 10), ITEM_PLAY);

    // Two turns, then Escape: too few points for the table, which comes unchanged.
    ASSERT_TRUE(choose(&bot, ITEM_PLAY, board_face_down, 5));
    double first_start = bot.round_start = bot_time(&bot);
    ASSERT_TRUE(play_turn(&bot));
    ASSERT_TRUE(play_turn(&bot));
    ASSERT_LT(bot.memory.score, rows[NUM_ROWS - 1].score);
    pause_seconds(0.3);
    double escape = bot_time(&bot);
    view_key("Escape");
    bot_log(&bot, "Escape with score %d", bot.memory.score);
    ASSERT_TRUE(table_without_name_box(5));
    ASSERT_TRUE(check_table(&bot, rows));
    double right_click = 0;
    ASSERT_TRUE(leave_table(&bot, &right_click));
    ASSERT_EQ(wait_menu(&bot, 8), ITEM_PLAY);
    double menu_back = bot_time(&bot);
    EXPECT_GE(menu_back - right_click, 1.3) << "the menu came back before the music faded";
    EXPECT_EQ(file_bytes(scores), before) << "Escape with a low score changed scores.dat";

    // A second round, one turn, then F10: the program ends after the fade, with no table.
    pause_seconds(0.9);
    forget_all(&bot.memory);
    bot.num_faces = 0;
    ASSERT_TRUE(choose(&bot, ITEM_PLAY, board_face_down, 5));
    double second_start = bot.round_start = bot_time(&bot);
    bot.celebrating = 0;
    ASSERT_TRUE(play_turn(&bot));
    pause_seconds(0.3);
    double f10 = bot_time(&bot);
    view_key("F10");
    bot_log(&bot, "F10");
    ASSERT_TRUE(gone_without_high_scores(8));
    int status = -1;
    ASSERT_TRUE(wait_exit(bot.pid, 5, &status));
    double ended = bot_time(&bot);
    bot.pid = 0;
    EXPECT_EQ(status, 0);
    EXPECT_GE(ended - f10, 1.3) << "F10 ended the program before the music faded";
    EXPECT_LE(ended - f10, 4.0) << "F10 did not end the program at once";
    std::string errors = file_bytes(bot_path(&bot, "stderr.txt"));
    EXPECT_NE(errors.find(START_LINES), std::string::npos) << errors;
    EXPECT_NE(errors.find(FAREWELL), std::string::npos) << errors;
    EXPECT_EQ(file_bytes(scores), before) << "scores.dat changed";

    Ears ears;
    std::string heard;
    ASSERT_TRUE(ears_load(&ears, bot.data_dir, bot_path(&bot, "sound.raw")));
    EXPECT_TRUE(ears_check_cues(&ears, bot.cues, &heard)) << heard;
    EXPECT_TRUE(ears_music_during(&ears, first_start + 0.5, escape, &heard)) << heard;
    EXPECT_TRUE(ears_fade_after(&ears, right_click, menu_back + 0.8, &heard)) << heard;
    EXPECT_TRUE(ears_music_during(&ears, second_start + 0.5, f10, &heard)) << heard;
    EXPECT_TRUE(ears_fade_after(&ears, f10, ended + 1, &heard)) << heard;
    bot_log(&bot, "what the robot heard:\n%s", heard.c_str());
}

TEST_F(EndToEnd, ScreenModeTwiceThenScoresThenExit)
{
    // Where the runtime reaches full screen only through a window manager, openbox runs.
    if (full_screen_needs_window_manager()) {
        manager = start_window_manager();
        ASSERT_GT(manager, 0) << "openbox did not start";
    }
    ASSERT_TRUE(bot_begin(&bot, "menu_items", NULL));
    std::string scores = bot_path(&bot, "Data/scores.dat"), before = file_bytes(scores);
    Row rows[NUM_ROWS];
    ASSERT_TRUE(read_rows(scores, rows));
    ASSERT_TRUE(bot_launch(&bot, 1));
    ASSERT_EQ(wait_menu(&bot, 10), ITEM_PLAY);
    ASSERT_EQ(view_full_screen(), 0);

    ASSERT_TRUE(choose(&bot, ITEM_SCREEN_MODE, full_screen_changed, 5));
    EXPECT_EQ(view_full_screen(), 1);
    ASSERT_TRUE(hover(&bot, ITEM_PLAY, 5)) << "no live menu in full screen";
    bot_shot(&bot, "full_screen_menu");
    ASSERT_TRUE(choose(&bot, ITEM_SCREEN_MODE, full_screen_changed, 5));
    EXPECT_EQ(view_full_screen(), 0);
    ASSERT_TRUE(hover(&bot, ITEM_PLAY, 5)) << "no live menu back in a window";

    ASSERT_TRUE(choose(&bot, ITEM_SCORES, table_shown, 5));
    double table_up = bot_time(&bot);
    ASSERT_TRUE(check_table(&bot, rows));
    pause_seconds(1.0);
    double right_click = 0;
    ASSERT_TRUE(leave_table(&bot, &right_click));
    ASSERT_NE(wait_menu(&bot, 5), 0);
    EXPECT_LT(bot_time(&bot) - right_click, 1.0) << "a fade-out with no round before it";

    ASSERT_TRUE(choose(&bot, ITEM_EXIT, window_gone, 8));
    expect_clean_exit(10);
    EXPECT_EQ(file_bytes(scores), before) << "scores.dat changed";

    // The table opened from the menu plays no music.
    Ears ears;
    std::string heard;
    ASSERT_TRUE(ears_load(&ears, bot.data_dir, bot_path(&bot, "sound.raw")));
    EXPECT_TRUE(ears_silent(&ears, table_up + 0.3, right_click - 0.2, &heard)) << heard;
    bot_log(&bot, "what the robot heard:\n%s", heard.c_str());
}
