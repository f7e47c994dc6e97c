// turn_test.cpp -- hit areas, turn states, scoring and the mismatch pause
#include <gtest/gtest.h>

#include <string>

#include "headless.h"
#include "round_probe.h"

using TurnTest = KnownBoardTest;

// ---- hit areas --------------------------------------------------------------------------

struct HitCase {
    const char *what;
    int x, y;
    int col, row; // -1: nothing turns
};

TEST_F(TurnTest, HitAreasAre65By97FromTheChipCorner)
{
    // Corners lie at 36 + 72 x col and 8 + 104 x row: column 5, row 2 starts at (396, 216), the
    // last chip at (540, 320). The area is one pixel larger than the 64 x 96 picture to the right
    // and below, so the last one ends at 540 + 64 = 604 and 320 + 96 = 416.
    const HitCase cases[] = {
        {"top-left corner of the first chip", 36, 8, 0, 0},
        {"bottom-right pixel of its picture", 99, 103, 0, 0},
        {"one right of the picture", 100, 50, 0, 0},
        {"one below the picture", 60, 104, 0, 0},
        {"one right and one below", 100, 104, 0, 0},
        {"two right: the gap", 101, 50, -1, -1},
        {"two below: the gap", 60, 105, -1, -1},
        {"last pixel of the gap before column 1", 107, 50, -1, -1},
        {"first pixel of column 1", 108, 50, 1, 0},
        {"top-left corner of column 5, row 2", 396, 216, 5, 2},
        {"bottom-right of the last hit area", 604, 416, 7, 3},
        {"right of the last chip", 605, 300, -1, -1},
        {"below the last row", 560, 417, -1, -1},
        {"left margin", 35, 50, -1, -1},
        {"top margin", 60, 7, -1, -1},
        {"HUD strip", 320, 460, -1, -1},
        {"screen corner", 639, 479, -1, -1},
    };
    for (const HitCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Without this reset the next case's press would be the second of a turn and be compared
        // with the chip left open, and the sound counts would add up over the cases.
        set_test_board(KNOWN_FACES);
        turn_state = 0;
        mixer_log_clear();

        press_at(c.x, c.y);

        int up = 0;
        // The whole board is searched, not just the expected cell, so a wrong chip or an extra one
        // fails too. In the cases with -1 an open chip can equal neither value.
        for (int col = 0; col < BOARD_COLS; col++)
            for (int row = 0; row < BOARD_ROWS; row++)
                if (board[col][row].face_up) {
                    up++;
                    EXPECT_EQ(col, c.col);
                    EXPECT_EQ(row, c.row);
                }
        EXPECT_EQ(up, c.col < 0 ? 0 : 1);
        EXPECT_EQ(turn_state, c.col < 0 ? 0 : 1);
        EXPECT_EQ(mixer_plays_on(CHANNEL_TOUCH, touch_sound), c.col < 0 ? 0 : 1);
    }
}

// The handler reads the pointer when it runs, not the position stored in the event.
TEST_F(TurnTest, PointerIsReadWhenThePressIsHandled)
{
    // The event names chip (0, 0), but the pointer moves to (6, 1) after the push and before the
    // poll, so the two sources give different chips.
    SDL_Event press = button_event(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    press.button.x = (Uint16)chip_centre_x(0);
    press.button.y = (Uint16)chip_centre_y(0);
    SDL_PushEvent(&press);
    SDL_WarpMouse((Uint16)chip_centre_x(6), (Uint16)chip_centre_y(1));
    poll_round_events();
    EXPECT_EQ(board[0][0].face_up, 0);
    EXPECT_EQ(board[6][1].face_up, 1);
}

TEST_F(TurnTest, EveryButtonAndWheelStepTurnsAChip)
{
    // SDL 1.2 reports a wheel step as a button press with its own button number, so it takes the
    // same path as a click.
    const int buttons[] = {SDL_BUTTON_LEFT, SDL_BUTTON_MIDDLE, SDL_BUTTON_RIGHT, SDL_BUTTON_WHEELUP,
                           SDL_BUTTON_WHEELDOWN};
    for (int button : buttons) {
        SCOPED_TRACE(button);
        // Every button presses the same chip, which has to be face down again because a press on
        // an open chip is ignored.
        set_test_board(KNOWN_FACES);
        turn_state = 0;
        SDL_WarpMouse((Uint16)chip_centre_x(3), (Uint16)chip_centre_y(2));
        SDL_Event press = button_event(SDL_MOUSEBUTTONDOWN, button);
        SDL_PushEvent(&press);
        // The press is used up by turning the chip and does not come back as an input code that
        // could end the round.
        EXPECT_EQ(poll_round_events(), INPUT_NONE);
        EXPECT_EQ(board[3][2].face_up, 1);
        EXPECT_EQ(turn_state, 1);
    }
}

// A release is not a press.
TEST_F(TurnTest, ButtonReleaseTurnsNothing)
{
    // The pointer rests on a closed chip, so a handler that took the release for a press would be
    // caught.
    SDL_WarpMouse((Uint16)chip_centre_x(3), (Uint16)chip_centre_y(2));
    SDL_Event release = button_event(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    SDL_PushEvent(&release);
    poll_round_events();
    EXPECT_EQ(board[3][2].face_up, 0);
    EXPECT_EQ(turn_state, 0);
}

// ---- turn states and scoring ------------------------------------------------------------

TEST_F(TurnTest, FirstChipTurnsAndIsRemembered)
{
    press_chip(5, 1);
    EXPECT_EQ(board[5][1].face_up, 1);
    EXPECT_EQ(turn_state, 1);
    // The second press of the turn needs this position to find the first chip again, for the
    // comparison and for turning it back.
    EXPECT_EQ(first_col, 5);
    EXPECT_EQ(first_row, 1);
    EXPECT_EQ(mixer_plays_on(CHANNEL_TOUCH, touch_sound), 1);
    EXPECT_EQ(mixer_log_count(), 1);
}

TEST_F(TurnTest, MatchStaysOpenScoresTenAndIsNotCelebrated)
{
    // Face 6 lies in column (6 - 1) % 8 = 5, rows 0 and 2. The second press settles the turn
    // before it returns, hence turn_state 0 below.
    press_pair(6);
    EXPECT_EQ(board[5][0].matched, 1);
    EXPECT_EQ(board[5][2].matched, 1);
    EXPECT_EQ(board[5][0].face_up, 1);
    EXPECT_EQ(board[5][2].face_up, 1);
    EXPECT_EQ(score, 10);
    EXPECT_EQ(combo, 1);
    EXPECT_EQ(turn_state, 0);
    EXPECT_EQ(mixer_plays_on(CHANNEL_TOUCH, touch_sound), 2);
    EXPECT_EQ(mixer_plays_on(CHANNEL_MATCH, match_sound), 1);
    EXPECT_EQ(mixer_plays_on(CHANNEL_MATCH, nomatch_sound), 0);
    EXPECT_EQ(mixer_plays_on(CHANNEL_COMBO, combo_sound), 0);
    EXPECT_EQ(flips_seen(), 0);
    EXPECT_EQ(fake_now(), 1000u); // no frames of its own
}

// The k-th pair of a streak scores 10 + 30 x (k - 1); from the second on it is celebrated.
TEST_F(TurnTest, StreakScoresGrowAndAreCelebrated)
{
    const int faces[] = {3, 11, 8, 1, 16, 4};
    // Running sums of 10, 40, 70, 100, 130 and 160.
    const int totals[] = {10, 50, 120, 220, 350, 510};
    for (int k = 0; k < 6; k++) {
        SCOPED_TRACE(k + 1);
        press_pair(faces[k]);
        EXPECT_EQ(score, totals[k]);
        EXPECT_EQ(combo, k + 1);
        // One behind the number of pairs, as the first pair of a streak has no combo sound.
        EXPECT_EQ(mixer_plays_on(CHANNEL_COMBO, combo_sound), k);
        EXPECT_EQ(mixer_plays_on(CHANNEL_MATCH, match_sound), k + 1);
    }
}

TEST_F(TurnTest, MissResetsComboAndTheNextPairStartsAgain)
{
    press_pair(1);
    press_pair(2);
    // 10 + 40. The checks after the miss build on these values, so the test stops here if they are
    // off.
    ASSERT_EQ(score, 50);
    ASSERT_EQ(combo, 2);

    press_chip(2, 0); // face 3
    press_chip(3, 1); // face 12
    EXPECT_EQ(combo, 0);
    EXPECT_EQ(score, 50); // no penalty
    EXPECT_EQ(mixer_plays_on(CHANNEL_MATCH, nomatch_sound), 1);
    EXPECT_EQ(board[2][0].face_up, 0);
    EXPECT_EQ(board[3][1].face_up, 0);
    EXPECT_EQ(turn_state, 0);

    // Counted after the miss, so the last check sees only what the next pair adds. That pair
    // brings 10 points, where an unbroken streak would have brought 70.
    int celebrations = mixer_plays_on(CHANNEL_COMBO, combo_sound);
    press_pair(5);
    EXPECT_EQ(score, 60);
    EXPECT_EQ(combo, 1);
    EXPECT_EQ(mixer_plays_on(CHANNEL_COMBO, combo_sound), celebrations);
}

TEST_F(TurnTest, PressesOnOpenChipsAndBetweenChipsChangeNothing)
{
    press_pair(2);     // matched: (1, 0) and (1, 2)
    press_chip(4, 3);  // the first chip of a new turn, face 13
    std::string before = board_text();
    int sounds = mixer_log_count();

    // x = 104 is in the gap 101 to 107 between columns 0 and 1. Row 1 ends at 112 + 96 = 208 and
    // row 2 starts at 216, so y = 214 hits neither.
    struct Point {
        const char *what;
        int x, y;
    } presses[] = {
        {"the chip turned in this turn", chip_centre_x(4), chip_centre_y(3)},
        {"a matched chip", chip_centre_x(1), chip_centre_y(0)},
        {"the other matched chip", chip_centre_x(1), chip_centre_y(2)},
        {"the gap between columns", 104, chip_centre_y(1)},
        {"the gap between rows", chip_centre_x(2), 214},
        {"off the board", 620, 10},
    };
    for (const Point &p : presses) {
        SCOPED_TRACE(p.what);
        press_at(p.x, p.y);
        EXPECT_EQ(board_text(), before);
        // The turn still waits for its second chip: pressing the open chip again must not pair it
        // with itself.
        EXPECT_EQ(turn_state, 1);
        EXPECT_EQ(first_col, 4);
        EXPECT_EQ(first_row, 3);
        EXPECT_EQ(score, 10);
        EXPECT_EQ(combo, 1);
        EXPECT_EQ(mixer_log_count(), sounds);
    }
}

TEST_F(TurnTest, PerfectRoundScores3760)
{
    const int order[NUM_FACES] = {9, 2, 14, 7, 1, 16, 11, 4, 6, 13, 3, 10, 8, 15, 5, 12};
    for (int face : order)
        press_pair(face);
    // Sixteen pairs without a miss: 16 x 10 + 30 x (0 + 1 + ... + 15) = 160 + 3600.
    EXPECT_EQ(score, 3760);
    EXPECT_EQ(combo, 16);
    EXPECT_EQ(all_matched(), 1);
    EXPECT_EQ(mixer_plays_on(CHANNEL_COMBO, combo_sound), 15);
}

// ---- the mismatch pause -----------------------------------------------------------------

static std::string board_in_pause;
// press_chip returns only when the pause is over, so the open faces can be seen only from inside a
// flip. The hook takes no argument and leaves its copy in the static string; later flips do not
// overwrite it.
static void note_board_at_first_flip(void)
{
    if (flips_seen() == 1)
        board_in_pause = board_text();
}

TEST_F(TurnTest, MismatchShowsBothFacesForOneSecondThenTurnsThemBack)
{
    round_time = 20.0;
    std::string all_down = board_text();
    // Made during the pause, all of these are thrown away with the drain at its end.
    schedule_click(1300, chip_centre_x(6), chip_centre_y(3));
    // The clock stands at 1000 and the pause runs to about 2000, so all three inputs fall due
    // within it.
    schedule_key(1400, SDLK_ESCAPE);
    schedule_quit(1500);
    set_flip_hook(note_board_at_first_flip);

    // This press only opens face 9; the one after it makes the mismatch and runs the whole pause.
    press_chip(0, 1); // face 9
    press_chip(7, 0); // face 8

    // The pause's frames show both faces and run on frame time, round_time included.
    EXPECT_EQ(board_in_pause.substr(0, 32), "01. 02. 03. 04. 05. 06. 07. 08u\n");
    // A cell takes four characters, separator or newline included, so row 1 starts at 8 x 4 = 32.
    EXPECT_EQ(board_in_pause.substr(32, 4), "09u ");
    // With 5 ms frames the pause may end one frame early or two late. The same step gives about
    // 1000 / 5 = 200 flips and the tolerance of one frame for round_time.
    EXPECT_GE(fake_now(), 1000u + 995u);
    EXPECT_LE(fake_now(), 1000u + 1010u);
    EXPECT_GE(effect_timer, 1.0);
    EXPECT_NEAR(round_time, 20.0 + (fake_now() - 1000) / 1000.0, 0.0051);
    EXPECT_NEAR(flips_seen(), 200, 2);

    // Afterwards both are down again, the turn starts afresh and nothing else moved.
    EXPECT_EQ(board_text(), all_down);
    EXPECT_EQ(turn_state, 0);
    // Nothing left in the script means that the inputs did arrive; the empty queue below means
    // that they were removed and cannot act on the next turn.
    EXPECT_EQ(scheduled_events_left(), 0);
    SDL_Event left;
    EXPECT_EQ(SDL_PeepEvents(&left, 1, SDL_PEEKEVENT, SDL_ALLEVENTS), 0);
    // Only the two scripted presses sounded, so the click at 1300 turned no chip.
    EXPECT_EQ(mixer_plays_on(CHANNEL_TOUCH, touch_sound), 2);
}

// Both chips turn back: the second by its own position, the first by the remembered one.
TEST_F(TurnTest, MismatchTurnsBackTheRightPair)
{
    press_chip(7, 3); // face 16
    press_chip(0, 0); // face 1
    // The press on (7, 3) after this one can complete the pair only if the mismatch turned that
    // chip back, since presses on open chips are ignored. The score is 10 because the miss had
    // ended any streak.
    press_chip(7, 1); // face 16: the pair matches after the pause
    press_chip(7, 3);
    EXPECT_EQ(board[7][1].matched, 1);
    EXPECT_EQ(board[7][3].matched, 1);
    EXPECT_EQ(board[0][0].face_up, 0);
    EXPECT_EQ(score, 10);
}
