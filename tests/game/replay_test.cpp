// replay_test.cpp -- whole rounds played from recorded input, compared with their summaries
//
// A replay file (tests/game/replays/*.replay), format version 1:
//
//   replay 1                  first line: the format and its version
//   calendar 1000000          the calendar second the deal is seeded from
//   wait 250                  moves the script's clock on, in milliseconds of virtual time
//   click 3 1                 pointer to the middle of the chip in column 3, row 1; left press
//   press 101 50 middle       pointer to x 101, y 50; press of left|middle|right|wheelup|wheeldown
//   key escape                key press: escape f10 up down left right space return a
//   close                     the window's close button
//   expect                    everything after this line is the expected summary
//
// Lines starting with '#' are comments. The round runs on the virtual clock from 0 with
// the scripted events, a name entry answered with Return and the top-ten screen left with the
// right button. The score table starts as ten rows "ROW 0".."ROW 9" with 1000, 900, .. 100
// points. To record a new expected summary on purpose, run the test binary with
// QUORB_RECORD_REPLAYS=1: it rewrites the expect part of each file it plays.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <fstream>
#include <sstream>
#include <string>

#include "headless.h"
#include "round_probe.h"
#include "scores/scores.h"

#define REPLAY_VERSION 1

struct Replay {
    std::string header; // everything up to and including the "expect" line
    std::string expected;
};

static Replay read_replay(const std::string &path)
{
    Replay replay;
    std::ifstream in(path);
    std::string line;
    bool in_expect = false;
    while (std::getline(in, line)) {
        if (in_expect) {
            replay.expected += line + "\n";
        } else {
            replay.header += line + "\n";
            if (line == "expect")
                in_expect = true;
        }
    }
    return replay;
}

static int button_named(const std::string &name)
{
    if (name == "left") return SDL_BUTTON_LEFT;
    if (name == "middle") return SDL_BUTTON_MIDDLE;
    if (name == "right") return SDL_BUTTON_RIGHT;
    if (name == "wheelup") return SDL_BUTTON_WHEELUP;
    if (name == "wheeldown") return SDL_BUTTON_WHEELDOWN;
    return -1;
}

static SDLKey key_named(const std::string &name)
{
    struct {
        const char *name;
        SDLKey key;
    } keys[] = {{"escape", SDLK_ESCAPE}, {"f10", SDLK_F10}, {"up", SDLK_UP},       {"down", SDLK_DOWN},
                {"left", SDLK_LEFT},     {"right", SDLK_RIGHT}, {"space", SDLK_SPACE}, {"return", SDLK_RETURN},
                {"a", SDLK_a}};
    for (auto &k : keys)
        if (name == k.name)
            return k.key;
    return SDLK_UNKNOWN;
}

// Schedules the script's events; false with a message when a line is not understood.
static bool schedule_script(const std::string &header, std::string *error)
{
    std::istringstream lines(header);
    std::string line;
    Uint32 at = 0;
    int version = 0;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string word;
        if (!(words >> word) || word[0] == '#' || word == "expect")
            continue;
        int a = 0, b = 0;
        std::string name;
        if (word == "replay" && words >> version) {
        } else if (word == "calendar" && words >> a) {
            set_fake_calendar(a);
        } else if (word == "wait" && words >> a) {
            at += (Uint32)a;
        } else if (word == "click" && words >> a >> b) {
            schedule_click(at, chip_centre_x(a), chip_centre_y(b));
        } else if (word == "press" && words >> a >> b >> name && button_named(name) > 0) {
            schedule_mouse_move(at, a, b);
            schedule_button(at, button_named(name));
        } else if (word == "key" && words >> name && key_named(name) != SDLK_UNKNOWN) {
            schedule_key(at, key_named(name));
        } else if (word == "close") {
            schedule_quit(at);
        } else {
            *error = "not understood: " + line;
            return false;
        }
    }
    if (version != REPLAY_VERSION) {
        *error = "not a version 1 replay";
        return false;
    }
    return true;
}

static void write_start_table(void)
{
    for (int row = 0; row < NUM_SCORE_ROWS; row++) {
        ScoreEntry entry;
        char name[NAME_LENGTH + 1];
        snprintf(name, sizeof name, "ROW %d     ", row);
        memcpy(entry.name, name, NAME_LENGTH);
        entry.score = (NUM_SCORE_ROWS - row) * 100;
        entry.time = 100 + 10 * row;
        set_score_row(row, &entry);
    }
    save_score_table();
}

static std::string summary(int code)
{
    std::string text;
    char line[160];
    int channel_plays[8] = {0};
    for (int i = 0; i < mixer_log_count(); i++) {
        const MixerCall *c = mixer_log_entry(i);
        if (c->kind == MIXER_PLAY_CHUNK && c->channel >= 0 && c->channel < 8)
            channel_plays[c->channel]++;
    }
    snprintf(line, sizeof line,
             "code %d\nscore %d\ncombo %d\ntime %.3f\nturn_state %d\n"
             "sounds channel1 %d channel2 %d channel4 %d\nboard\n",
             code, score, combo, round_time, turn_state, channel_plays[1], channel_plays[2],
             channel_plays[4]);
    text += line;
    text += board_text();
    text += "table\n";
    load_score_table();
    free_table_font();
    for (int row = 0; row < NUM_SCORE_ROWS; row++) {
        snprintf(line, sizeof line, "%.10s %5d %5d\n", (const char *)score_table.names[row],
                 score_table.times[row], score_table.scores[row]);
        text += line;
    }
    return text;
}

class ReplayTest : public HeadlessTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(ReplayTest, RoundEndsAsRecorded)
{
    std::string path = std::string(REPLAY_DIR) + GetParam() + ".replay";
    Replay replay = read_replay(path);
    ASSERT_FALSE(replay.header.empty()) << path;

    use_scratch_data_dir();
    write_start_table();
    std::string error;
    ASSERT_TRUE(schedule_script(replay.header, &error)) << path << ": " << error;
    play_through_high_score_step();
    limit_time_after_script(SCRIPT_GRACE_MS);

    int code = play_round();
    std::string result = summary(code);

    if (getenv("QUORB_RECORD_REPLAYS")) {
        std::ofstream out(path);
        out << replay.header << result;
        SUCCEED() << "recorded " << path;
        return;
    }
    EXPECT_EQ(result, replay.expected) << path;
    EXPECT_EQ(scheduled_events_left(), 0) << "the round ended before the script did";
}

INSTANTIATE_TEST_SUITE_P(Rounds, ReplayTest, ::testing::Values("perfect", "streaks_and_misses", "quit_in_turn"));
