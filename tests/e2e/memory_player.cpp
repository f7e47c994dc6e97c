// memory_player.cpp -- a player with perfect memory, and the game's scoring rule as it keeps score
#include "bot.h"

void forget_all(Memory *m)
{
    for (int i = 0; i < NUM_CHIPS; i++) {
        m->face[i] = UNSEEN;
        m->matched[i] = 0;
    }
    m->score = m->combo = m->turns = m->misses = m->pairs = m->celebrations = 0;
}

// Another open chip known to carry the same face, or -1.
static int known_mate(const Memory *m, int chip)
{
    if (m->face[chip] == UNSEEN)
        return -1;
    for (int i = 0; i < NUM_CHIPS; i++)
        if (i != chip && !m->matched[i] && m->face[i] == m->face[chip])
            return i;
    return -1;
}

static int next_unseen(const Memory *m, int not_this)
{
    for (int i = 0; i < NUM_CHIPS; i++)
        if (i != not_this && !m->matched[i] && m->face[i] == UNSEEN)
            return i;
    return -1;
}

int pick_first(const Memory *m)
{
    for (int i = 0; i < NUM_CHIPS; i++)
        if (!m->matched[i] && known_mate(m, i) >= 0)
            return i;
    return next_unseen(m, -1);
}

int pick_second(const Memory *m, int first)
{
    int mate = known_mate(m, first);
    return mate >= 0 ? mate : next_unseen(m, first);
}

// A pair scores 10 plus 30 for every pair found just before it without a miss; a miss ends the
// streak and costs nothing.
int score_turn(Memory *m, int a, int b)
{
    m->turns++;
    if (m->face[a] == UNSEEN || m->face[a] != m->face[b]) {
        m->misses++;
        m->combo = 0;
        return 0;
    }
    m->matched[a] = m->matched[b] = 1;
    m->pairs++;
    m->score += 10 + 30 * m->combo;
    m->combo++;
    if (m->combo > 1)
        m->celebrations++;
    return 1;
}

int celebrates(const Memory *m) { return m->combo > 1; }

int board_cleared(const Memory *m) { return m->pairs == NUM_CHIPS / 2; }
