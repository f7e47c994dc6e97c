// round_test.cpp -- a whole round from PLAY: its start, its three endings and the high-score step
#include <gtest/gtest.h>

#include "headless.h"
#include "round_probe.h"

class RoundTest : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        use_scratch_data_dir(); // the high-score step may write scores.dat
        play_through_high_score_step();
        limit_time_after_script(SCRIPT_GRACE_MS);
        reset_flip_probe();
    }
    void TearDown() override
    {
        reset_flip_probe();
        HeadlessTest::TearDown();
    }
};

struct EndingCase {
    const char *what;
    SDLKey key; // SDLK_UNKNOWN: the window's close button
    int code;
    int high_score_step;
};

TEST_F(RoundTest, EscapeLeadsToTheHighScoreStepWhileF10AndCloseSkipIt)
{
    const EndingCase cases[] = {
        {"escape", SDLK_ESCAPE, INPUT_ESCAPE, 1},
        {"F10", SDLK_F10, QUIT_CODE, 0},
        {"close", SDLK_UNKNOWN, QUIT_CODE, 0},
    };
    for (const EndingCase &c : cases) {
        SCOPED_TRACE(c.what);
        Uint32 at = fake_now() + 300;
        if (c.key == SDLK_UNKNOWN)
            schedule_quit(at);
        else
            schedule_key(at, c.key);
        play_through_high_score_step();

        EXPECT_EQ(play_round(), c.code);
        EXPECT_EQ(top_ten_wait_seen(), c.high_score_step);
        // The round's assets are gone again.
        EXPECT_EQ(chip_sheet, nullptr);
        EXPECT_EQ(hud_font, nullptr);
        EXPECT_EQ(bonus_font, nullptr);
        EXPECT_EQ(ingame_music, nullptr);
        drain_events();
    }
}

// The press that chose PLAY in the menu is still queued when the round starts; it must not
// turn a chip. The counters of an earlier round start again from zero.
TEST_F(RoundTest, StartsFromAFreshDealAndZeroCounters)
{
    score = 999;
    combo = 7;
    round_time = 50.0;
    turn_state = 1;
    SDL_WarpMouse((Uint16)chip_centre_x(0), (Uint16)chip_centre_y(0));
    SDL_Event press = button_event(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    SDL_PushEvent(&press);
    set_fake_calendar(FIXED_CALENDAR_SECOND);
    schedule_key(100, SDLK_F10);

    EXPECT_EQ(play_round(), QUIT_CODE);

    EXPECT_EQ(score, 0);
    EXPECT_EQ(combo, 0);
    EXPECT_EQ(turn_state, 0);
    EXPECT_NEAR(round_time, 0.100, 1e-9); // 21 frames of 5 ms; the first counts nothing
    EXPECT_EQ(flips_seen(), 21);
    std::string layout = board_text();
    set_fake_calendar(FIXED_CALENDAR_SECOND);
    deal_board();
    EXPECT_EQ(layout, board_text()); // the deal of that second, every chip still down
}

// A key of codes 1 to 5 ends nothing; only in the frame that clears the board does it become
// the round's result (the replays show that case).
TEST_F(RoundTest, CursorKeysAndSpaceEndNothing)
{
    const SDLKey keys[] = {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN, SDLK_SPACE, SDLK_a};
    Uint32 at = 100;
    for (SDLKey key : keys)
        schedule_key(at += 50, key);
    schedule_key(at += 200, SDLK_ESCAPE);

    EXPECT_EQ(play_round(), INPUT_ESCAPE);
    EXPECT_NEAR(round_time, at / 1000.0, 0.006);
    EXPECT_EQ(scheduled_events_left(), 0);
}
