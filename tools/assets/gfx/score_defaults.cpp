// score_defaults.cpp -- the first top-ten table, written only where there is none yet
// The rows are the game's own default rows (src/scores/default_scores.cpp), so a lost or
// short score file reads back exactly like a new one.
#include "scores/scores.h"
#include "art.h"

int write_default_scores(const char *dir)
{
    char path[512];
    if (make_path(path, sizeof path, dir, "scores.dat") != 0)
        return -1;
    if (file_exists(path))
        return 0; // the player's results stay as they are
    unsigned char table[SCORE_FILE_SIZE];
    default_score_file(table);
    return write_bytes(path, table, sizeof table);
}
