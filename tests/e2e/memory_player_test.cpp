// memory_player_test.cpp -- the robot's strategy and score keeping, over many simulated deals
#include "bot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

// Plays one deal as the robot does, learning each face as its chip is turned.
static Memory play_deal(const int deal[NUM_CHIPS])
{
    Memory m;
    forget_all(&m);
    while (!board_cleared(&m) && m.turns < 100) {
        int a = pick_first(&m);
        m.face[a] = deal[a];
        int b = pick_second(&m, a);
        EXPECT_NE(a, b);
        EXPECT_FALSE(m.matched[b]);
        int known_pair = m.face[b] == deal[a];
        m.face[b] = deal[b];
        int pair = score_turn(&m, a, b);
        EXPECT_EQ(pair, deal[a] == deal[b]);
        if (known_pair) {
            EXPECT_TRUE(pair);
        }
    }
    return m;
}

TEST(MemoryPlayer, ClearsEveryDealInAboutTwentyFiveTurns)
{
    std::mt19937 random(8);
    int deal[NUM_CHIPS];
    for (int i = 0; i < NUM_CHIPS; i++)
        deal[i] = i / 2;
    const int deals = 4000;
    int total = 0, usual = 0, most = 0;
    for (int d = 0; d < deals; d++) {
        std::shuffle(deal, deal + NUM_CHIPS, random);
        Memory m = play_deal(deal);
        ASSERT_TRUE(board_cleared(&m));
        ASSERT_EQ(m.turns, m.pairs + m.misses);
        total += m.turns;
        usual += m.turns >= 23 && m.turns <= 27;
        most = std::max(most, m.turns);
    }
    double mean = (double)total / deals;
    EXPECT_GT(mean, 24.5);
    EXPECT_LT(mean, 26.0);
    EXPECT_GT(usual, deals * 97 / 100);
    EXPECT_LE(most, 32); // every chip is turned unseen at most once, plus the known pairs
}

TEST(MemoryPlayer, NeverMissesWhenTheFacesComeInPairsInOrder)
{
    int deal[NUM_CHIPS];
    for (int i = 0; i < NUM_CHIPS; i++)
        deal[i] = i / 2;
    Memory m = play_deal(deal);
    EXPECT_EQ(m.turns, 16);
    EXPECT_EQ(m.misses, 0);
    EXPECT_EQ(m.score, 3760);
    EXPECT_EQ(m.celebrations, 15);
}

// Turns given as pair (1) or miss (0); the score and the celebrations the rules give.
TEST(MemoryPlayer, KeepsScoreByTheStreakRule)
{
    static const struct {
        const char *turns;
        int score, combo, celebrations;
    } cases[] = {
        {"1", 10, 1, 0},
        {"11", 50, 2, 1},
        {"111", 120, 3, 2},
        {"1111", 220, 4, 3},
        {"110", 50, 0, 1},
        {"1101", 60, 1, 1},
        {"0000", 0, 0, 0},
        {"10101", 30, 1, 0},
        {"01110", 120, 0, 2},
    };
    for (const auto &c : cases) {
        Memory m;
        forget_all(&m);
        int next_face = 0;
        for (const char *t = c.turns; *t; t++) {
            int a = 2 * next_face, b = a + 1;
            m.face[a] = next_face;
            m.face[b] = *t == '1' ? next_face : next_face + 100;
            score_turn(&m, a, b);
            next_face++;
        }
        EXPECT_EQ(m.score, c.score) << c.turns;
        EXPECT_EQ(m.combo, c.combo) << c.turns;
        EXPECT_EQ(m.celebrations, c.celebrations) << c.turns;
    }
}
