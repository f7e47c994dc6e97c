// celebration_test.cpp -- the combo celebration: texts, flash, burst, timing and what it throws away
#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fx/fx.h"
#include "gfx/gfx.h"
#include "headless.h"
#include "round_probe.h"

using CelebrationTest = KnownBoardTest;

// ---- texts ------------------------------------------------------------------------------

// The two lines as the game should draw them, rendered beforehand over two different fills:
// a pixel that comes out the same over both is a pixel of a glyph.
struct TextReference {
    int top, height;
    std::vector<Uint32> pixels;
    std::vector<bool> inked;
};
static TextReference reference;
static int text_flip;         // which flip to check
static int text_mismatches = -1;
static int text_inked;

static std::vector<Uint32> copy_rows(int top, int height)
{
    std::vector<Uint32> rows;
    for (int y = top; y < top + height; y++)
        for (int x = 0; x < SCREEN_WIDTH; x++)
            rows.push_back(pixel_at(screen, x, y));
    return rows;
}

static void render_reference(int shift, const char *text, int pairs)
{
    reference.top = 200;
    reference.height = 40 + glyph_height(bonus_font);
    std::vector<Uint32> over[2];
    const int fills[2][3] = {{255, 0, 255}, {0, 255, 255}};
    for (int i = 0; i < 2; i++) {
        fill_surface(screen, fills[i][0], fills[i][1], fills[i][2]);
        draw_text(bonus_font, 208 + shift, 200, "%s", text);
        draw_text(bonus_font, 208, 240, "%dX Combo", pairs);
        over[i] = copy_rows(reference.top, reference.height);
    }
    reference.pixels = over[0];
    reference.inked.assign(over[0].size(), false);
    for (size_t i = 0; i < over[0].size(); i++)
        reference.inked[i] = over[0][i] == over[1][i];
}

static void check_texts_at_flip(void)
{
    if (flips_seen() != text_flip)
        return;
    std::vector<Uint32> now = copy_rows(reference.top, reference.height);
    text_mismatches = 0;
    text_inked = 0;
    for (size_t i = 0; i < now.size(); i++)
        if (reference.inked[i]) {
            text_inked++;
            if (now[i] != reference.pixels[i])
                text_mismatches++;
        }
}

struct TextCase {
    int pairs;
    const char *text;
    int half_glyph_left; // 1: shifted left by half a glyph of the bonus font
};

TEST_F(CelebrationTest, TextAndShiftFollowTheCombo)
{
    const TextCase cases[] = {
        {2, "  NICE   ", 0},
        {3, "  GREAT  ", 1},
        {4, "EXCELLENT", 1},
        {5, "TERRIFIC ", 0},
        {16, "TERRIFIC ", 0},
    };
    // Half a glyph of the real font, rounded down; a shift of 0 would make the cases alike.
    int half_glyph = bonus_font->w / 182;
    ASSERT_GT(half_glyph, 0);
    ASSERT_TRUE(bonus_font->flags & SDL_SRCCOLORKEY);

    for (const TextCase &c : cases) {
        SCOPED_TRACE(c.pairs);
        render_reference(c.half_glyph_left ? -half_glyph : 0, c.text, c.pairs);
        combo = c.pairs;
        reset_flip_probe();
        text_flip = 2 + c.pairs * 7; // some frame of the celebration, past the flash
        text_mismatches = -1;
        set_flip_hook(check_texts_at_flip);

        celebrate_combo();

        EXPECT_GT(text_inked, 100);
        EXPECT_EQ(text_mismatches, 0);
    }
}

// A wrong shift shows: the check above fails for the same words drawn half a glyph off.
TEST_F(CelebrationTest, TextCheckSeesAHalfGlyphShift)
{
    render_reference(0, "  GREAT  ", 3);
    combo = 3;
    reset_flip_probe();
    text_flip = 10;
    set_flip_hook(check_texts_at_flip);
    celebrate_combo();
    EXPECT_GT(text_mismatches, 0);
}

// ---- flash and timing -------------------------------------------------------------------

static int flash_white_pixels_missing = -1;
static Uint32 flash_at;
static void check_flash(void)
{
    if (flips_seen() == 1) {
        flash_white_pixels_missing = pixels_not(screen, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, 255, 255, 255);
        flash_at = fake_now();
    }
}

TEST_F(CelebrationTest, WhiteFlashThenThreeSecondsOfFramesThenBlack)
{
    combo = 2;
    round_time = 12.5;
    Uint32 start = fake_now();
    set_flip_hook(check_flash);

    celebrate_combo();

    EXPECT_EQ(flash_white_pixels_missing, 0);
    EXPECT_EQ(flash_at, start);
    ASSERT_EQ(mixer_plays_on(CHANNEL_COMBO, combo_sound), 1);
    EXPECT_EQ(mixer_log_entry(0)->channel, CHANNEL_COMBO); // before anything else
    EXPECT_EQ(mixer_log_entry(0)->at_ms, start);

    // 5 ms frames: the first pass counts the 0.005 s of the play frame before it, then every
    // frame its own 5 ms, so three seconds take 600 passes and end 3 s later.
    EXPECT_GE(effect_timer, 3.0);
    EXPECT_NEAR(fake_now() - start, 3000, 10);
    EXPECT_NEAR(flips_seen(), 1 + 600, 2);
    EXPECT_DOUBLE_EQ(round_time, 12.5);
    EXPECT_EQ(pixels_not(screen, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, 0, 0, 0), 0);
}

static Uint32 frame_extra_ms;
static void slow_frames(void)
{
    static int busy;
    if (!busy && frame_extra_ms) {
        busy = 1; // advancing the clock calls this hook again
        advance_fake_time(frame_extra_ms);
        busy = 0;
    }
}

// Whatever the frame rate, the celebration lasts three seconds of frame time.
TEST_F(CelebrationTest, LastsThreeSecondsAtAnyFrameRate)
{
    struct RateCase {
        Uint32 frame_ms;
        int passes;
    } rates[] = {{20, 150}, {50, 60}, {200, 15}};
    for (const RateCase &r : rates) {
        SCOPED_TRACE(r.frame_ms);
        combo = 3;
        last_tick = fake_now() - r.frame_ms; // the play frame before took as long
        frame_dt = r.frame_ms / 1000.0;
        frame_extra_ms = r.frame_ms - 5;
        set_delay_hook(slow_frames);
        reset_flip_probe();
        Uint32 start = fake_now();

        celebrate_combo();

        // One more pass when the sum of the steps falls just short of 3.0.
        int passes = flips_seen() - 1;
        EXPECT_GE(passes, r.passes);
        EXPECT_LE(passes, r.passes + 1);
        EXPECT_EQ(fake_now() - start, passes * r.frame_ms);
    }
    frame_extra_ms = 0;
}

// ---- particle burst ----------------------------------------------------------------------

// Where a burst's particles start: the bounds of all of them, taken in the wait of the first
// celebration frame, after the flash (flip 1) and the burst's start and before its first move.
struct BurstStart {
    int seen;
    float left, top, right, bottom;
};
static BurstStart burst_start;

static void note_burst_start(void)
{
    if (burst_start.seen || flips_seen() != 1)
        return;
    burst_start = {1, particles[0].x, particles[0].y, particles[0].x, particles[0].y};
    for (const Particle &p : particles) {
        burst_start.left = std::min(burst_start.left, p.x);
        burst_start.right = std::max(burst_start.right, p.x);
        burst_start.top = std::min(burst_start.top, p.y);
        burst_start.bottom = std::max(burst_start.bottom, p.y);
    }
}

struct BurstCase {
    int first_face, second_face; // the pairs found one after the other
    const char *where;
};

// The burst fills the same middle rectangle, x 208 to 527 and y 200 to 279, wherever the
// pairs lie. 2048 whole-pixel starts come within a few pixels of every edge.
TEST_F(CelebrationTest, BurstStartsInTheMiddleRectangleWhereverThePairsLie)
{
    const BurstCase cases[] = {
        {1, 9, "left column, top and bottom rows"},
        {8, 16, "right column"},
        {4, 13, "middle columns"},
        {6, 2, "rows 0 and 2 only"},
    };
    const int edge_slack = 3;
    for (const BurstCase &c : cases) {
        SCOPED_TRACE(c.where);
        set_test_board(KNOWN_FACES);
        combo = 0;
        turn_state = 0;
        memset(particles, 0, sizeof particles);
        burst_start.seen = 0;
        reset_flip_probe();
        set_delay_hook(note_burst_start);

        press_pair(c.first_face);
        press_pair(c.second_face); // combo 2: celebrated

        ASSERT_EQ(burst_start.seen, 1);
        EXPECT_GE(burst_start.left, 208);
        EXPECT_LE(burst_start.left, 208 + edge_slack);
        EXPECT_LE(burst_start.right, 527);
        EXPECT_GE(burst_start.right, 527 - edge_slack);
        EXPECT_GE(burst_start.top, 200);
        EXPECT_LE(burst_start.top, 200 + edge_slack);
        EXPECT_LE(burst_start.bottom, 279);
        EXPECT_GE(burst_start.bottom, 279 - edge_slack);
    }
    set_delay_hook(NULL);
}

// ---- input during the celebration -------------------------------------------------------

TEST_F(CelebrationTest, ClicksKeysAndCloseDuringItAreDiscarded)
{
    press_pair(4);
    Uint32 start = fake_now();
    schedule_click(start + 800, chip_centre_x(0), chip_centre_y(0));
    schedule_key(start + 1200, SDLK_ESCAPE);
    schedule_key(start + 1300, SDLK_F10);
    schedule_quit(start + 1600);
    schedule_button(start + 2900, SDL_BUTTON_RIGHT);

    press_chip(1, 1); // face 10
    press_chip(1, 3); // its pair: combo 2, celebrated

    ASSERT_EQ(mixer_plays_on(CHANNEL_COMBO, combo_sound), 1);
    EXPECT_EQ(scheduled_events_left(), 0);
    SDL_Event left;
    EXPECT_EQ(SDL_PeepEvents(&left, 1, SDL_PEEKEVENT, SDL_ALLEVENTS), 0);
    // Only the pair itself changed: the chip under the click made meanwhile stayed down.
    EXPECT_EQ(board[0][0].face_up, 0);
    EXPECT_EQ(board[1][1].matched, 1);
    EXPECT_EQ(board[1][3].matched, 1);
    EXPECT_EQ(score, 50);
    EXPECT_EQ(combo, 2);
    EXPECT_EQ(turn_state, 0);
}

// The round goes on after a celebration in which the window was closed, and its time does not
// count the three seconds.
TEST_F(CelebrationTest, RoundGoesOnAndItsTimeSkipsCelebrations)
{
    Uint32 start = fake_now();
    last_tick = start;
    round_time = 0;
    int col, row;
    const int faces[] = {7, 15, 2};
    Uint32 at = start + 100;
    for (int face : faces) {
        for (int which = 0; which < 2; which++) {
            known_pair(face, which, &col, &row);
            schedule_click(at, chip_centre_x(col), chip_centre_y(row));
            at += 100;
        }
        at += 3500;
    }
    schedule_quit(start + 5000);               // in the first celebration (pair two)
    schedule_key(start + 8500, SDLK_ESCAPE);   // in the second
    schedule_key(at + 200, SDLK_ESCAPE);       // after everything: ends the round

    EXPECT_EQ(play_frames(), INPUT_ESCAPE);
    EXPECT_EQ(score, 120);
    EXPECT_EQ(combo, 3);
    EXPECT_EQ(mixer_plays_on(CHANNEL_COMBO, combo_sound), 2);
    double elapsed = (fake_now() - start) / 1000.0;
    EXPECT_NEAR(round_time, elapsed - 2 * 3.0, 0.02);
}

// ---- the last pair ----------------------------------------------------------------------

static std::vector<Uint32> flip_times;
static void note_flip_time(void) { flip_times.push_back(fake_now()); }

TEST_F(CelebrationTest, LastPairIsCelebratedBeforeTheRoundEnds)
{
    leave_last_pair(11); // in column 2, rows 1 and 3
    combo = 4;
    score = 1000;
    Uint32 start = fake_now();
    last_tick = start;
    schedule_click(start + 100, chip_centre_x(2), chip_centre_y(1));
    schedule_click(start + 200, chip_centre_x(2), chip_centre_y(3));
    flip_times.clear();
    set_flip_hook(note_flip_time);

    EXPECT_EQ(play_frames(), INPUT_NONE);

    EXPECT_EQ(all_matched(), 1);
    EXPECT_EQ(score, 1000 + 10 + 30 * 4);
    EXPECT_EQ(combo, 5);
    ASSERT_EQ(mixer_plays_on(CHANNEL_COMBO, combo_sound), 1);
    EXPECT_GE(effect_timer, 3.0);
    // The frame of the last click finishes after the celebration's last frame, flips the
    // board once more and ends the round: no further frame.
    ASSERT_GE(flip_times.size(), 2u);
    Uint32 last = flip_times.back();
    EXPECT_EQ(flip_times[flip_times.size() - 2], last);
    EXPECT_GE(last, start + 205 + 3000 - 5);
    EXPECT_EQ(fake_now(), last + 5);
}
