// frame_test.cpp -- input codes of a poll and what each mode of the round frame does
#include <gtest/gtest.h>

#include <vector>

#include "headless.h"
#include "round_probe.h"

using FrameTest = KnownBoardTest;

// ---- input codes ------------------------------------------------------------------------

struct PollCase {
    const char *what;
    std::vector<SDL_Event> events;
    int code;
};

static SDL_Event key(SDLKey k) { return key_event(k); }
static SDL_Event key_up(SDLKey k)
{
    SDL_Event e = key_event(k);
    e.type = e.key.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    return e;
}

TEST_F(FrameTest, PollTurnsEventsIntoInputCodes)
{
    const PollCase cases[] = {
        {"nothing", {}, INPUT_NONE},
        {"left", {key(SDLK_LEFT)}, INPUT_LEFT},
        {"right", {key(SDLK_RIGHT)}, INPUT_RIGHT},
        {"up", {key(SDLK_UP)}, INPUT_UP},
        {"down", {key(SDLK_DOWN)}, INPUT_DOWN},
        {"space", {key(SDLK_SPACE)}, INPUT_SPACE},
        {"escape", {key(SDLK_ESCAPE)}, INPUT_ESCAPE},
        {"F10", {key(SDLK_F10)}, QUIT_CODE},
        {"window close", {quit_event()}, QUIT_CODE},
        {"up then escape", {key(SDLK_UP), key(SDLK_ESCAPE)}, INPUT_ESCAPE},
        {"escape then up", {key(SDLK_ESCAPE), key(SDLK_UP)}, INPUT_UP},
        {"close then left", {quit_event(), key(SDLK_LEFT)}, INPUT_LEFT},
        {"an unlisted key keeps the code", {key(SDLK_ESCAPE), key(SDLK_a), key(SDLK_RETURN)}, INPUT_ESCAPE},
        {"an unlisted key alone", {key(SDLK_F1)}, INPUT_NONE},
        {"key releases are not presses", {key_up(SDLK_ESCAPE), key_up(SDLK_F10)}, INPUT_NONE},
        {"a click off the board", {button_event(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT)}, INPUT_NONE},
    };
    SDL_WarpMouse(5, 470); // below the board: clicks turn nothing
    drain_events();
    for (const PollCase &c : cases) {
        SCOPED_TRACE(c.what);
        for (SDL_Event e : c.events)
            SDL_PushEvent(&e);
        EXPECT_EQ(poll_round_events(), c.code);
        SDL_Event left;
        EXPECT_EQ(SDL_PeepEvents(&left, 1, SDL_PEEKEVENT, SDL_ALLEVENTS), 0); // all taken
    }
}

// A click in the same poll as a key still turns its chip.
TEST_F(FrameTest, ClickAndKeyInOnePoll)
{
    SDL_WarpMouse((Uint16)chip_centre_x(2), (Uint16)chip_centre_y(3));
    SDL_Event events[] = {key_event(SDLK_ESCAPE), button_event(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT)};
    for (SDL_Event &e : events)
        SDL_PushEvent(&e);
    EXPECT_EQ(poll_round_events(), INPUT_ESCAPE);
    EXPECT_EQ(board[2][3].face_up, 1);
}

// ---- frame modes ------------------------------------------------------------------------

struct ModeCase {
    int mode;
    int advances_time;
    int flips;
};

TEST_F(FrameTest, PauseAndCelebrationFramesAreSingleFramesWithoutInput)
{
    const ModeCase cases[] = {{MODE_PAUSE, 1, 0}, {MODE_CELEBRATION, 0, 0}};
    for (const ModeCase &c : cases) {
        SCOPED_TRACE(c.mode);
        round_time = 42.0;
        last_tick = fake_now();
        advance_fake_time(20);
        Uint32 start = fake_now();
        SDL_Event escape = key_event(SDLK_ESCAPE);
        SDL_PushEvent(&escape);
        reset_flip_probe();

        round_step(c.mode);

        EXPECT_EQ(fake_now(), start + 5); // one frame, one 5 ms wait
        EXPECT_DOUBLE_EQ(frame_dt, 0.02);
        EXPECT_DOUBLE_EQ(round_time, c.advances_time ? 42.02 : 42.0);
        EXPECT_EQ(flips_seen(), c.flips);
        SDL_Event queued;
        EXPECT_EQ(SDL_PeepEvents(&queued, 1, SDL_GETEVENT, SDL_ALLEVENTS), 1); // not polled
    }
}

// Play frames run until a code ends them; keys of codes 1 to 5 end nothing.
TEST_F(FrameTest, PlayFramesRunUntilEscapeOrQuit)
{
    struct EndCase {
        SDLKey key; // SDLK_UNKNOWN: a window close
        int code;
    } ends[] = {{SDLK_ESCAPE, INPUT_ESCAPE}, {SDLK_F10, QUIT_CODE}, {SDLK_UNKNOWN, QUIT_CODE}};
    for (const EndCase &e : ends) {
        SCOPED_TRACE(e.code);
        Uint32 start = fake_now();
        last_tick = start;
        round_time = 0;
        reset_flip_probe();
        schedule_key(start + 100, SDLK_UP);
        schedule_key(start + 150, SDLK_SPACE);
        if (e.key == SDLK_UNKNOWN)
            schedule_quit(start + 500);
        else
            schedule_key(start + 500, e.key);

        EXPECT_EQ(play_frames(), e.code);

        // Pushed during the wait that reached 500 ms, seen by the next frame's poll, which
        // still finishes its frame. The first frame counts nothing: no time since the tick.
        EXPECT_EQ(fake_now(), start + 505);
        EXPECT_EQ(flips_seen(), 101);
        EXPECT_NEAR(round_time, 0.5, 1e-9);
    }
}

TEST_F(FrameTest, PlayFramesEndWhenTheBoardIsCleared)
{
    leave_last_pair(13); // in column 4, rows 1 and 3
    board[4][3].face_up = 1; // the first chip of the last pair is already open
    turn_state = 1;
    first_col = 4;
    first_row = 3;
    Uint32 start = fake_now();
    schedule_click(start + 50, chip_centre_x(4), chip_centre_y(1));
    schedule_key(start + 50, SDLK_DOWN); // same frame: its code is the round's result

    EXPECT_EQ(play_frames(), INPUT_DOWN);
    EXPECT_EQ(all_matched(), 1);
    EXPECT_EQ(fake_now(), start + 55);
    EXPECT_EQ(score, 10);
}
