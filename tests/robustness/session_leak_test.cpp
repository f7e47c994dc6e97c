// session_leak_test.cpp -- one whole session, played in-process, for the leak checker
//
// Built with AddressSanitizer, ctest runs this test with leak detection on: whatever the
// game's own code allocated and lost during the session is reported when the process ends,
// and fails the test. What SDL and the mixer keep for their own life is listed, with reasons,
// in lsan.supp.
#include <gtest/gtest.h>

#include "headless.h"
#include "scores/scores.h"
#include "session_plan.h"

class SessionLeakTest : public HeadlessTest {};

TEST_F(SessionLeakTest, WholeSessionPlaysThroughEveryScreen)
{
    start_headless(1); // sounds and music load and play, so their handles are checked too
    use_scratch_data_dir();

    SessionLog log;
    EXPECT_EQ(play_session(&log), QUIT_CODE);
    EXPECT_EQ(log.menu_choices, 5);
    EXPECT_EQ(log.pairs, 2);
    EXPECT_EQ(log.celebrations, 1);
    EXPECT_EQ(log.misses, 1);
    EXPECT_EQ(log.name_entries, 1);
    EXPECT_EQ(log.table_screens, 2); // after the round and from SCORES
    EXPECT_EQ(log.mode_switches, 2);
    EXPECT_EQ(fullscreen, 0);

    // The result was kept: "ROB", 50 points, in the last row.
    load_score_table();
    free_table_font();
    EXPECT_EQ(std::string((const char *)score_table.names[NUM_SCORE_ROWS - 1], NAME_LENGTH), "ROB       ");
    EXPECT_EQ(score_table.scores[NUM_SCORE_ROWS - 1], 50);
}
