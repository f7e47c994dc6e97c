// session_script.h -- what a player does in the driven cases, as xdrive commands, and the
// score tables the cases start from and expect
#pragma once

#include <string>
#include <vector>

#include "score_codec.h" // make_row, score_bytes, score_rows: the rows encoded by hand
#include "scores/scores.h"

// Menu, PLAY, two pairs in a row (a celebration), a miss, Escape, the name "AB" (typed
// whether or not the result qualifies), a right click on the table, EXIT. Scores 50 points.
std::string short_session(void);
#define SHORT_SESSION_SCORE 50
// The same with six pairs in a row: 510 points, enough for the last row of the default table.
std::string long_session(void);
#define LONG_SESSION_SCORE 510
// Only up to the round (PLAY) or the table (SCORES), then waits for the program to end.
std::string open_round_and_wait(void);
std::string open_scores_and_wait(void);

// Ten rows as they are kept in scores.dat (score_bytes and score_rows turn them into its bytes
// and back).
typedef std::vector<ScoreEntry> Rows;
Rows default_rows(void);
// The default table with its last row beaten by any result: 0 points in 65535 seconds.
Rows beatable_rows(void);
// rows with the typed result "AB" put in at row (the rows below move down, the last drops).
Rows with_result(Rows rows, int row, int score);
// "" when the two tables agree, the result row's time allowed anywhere in 1..120 seconds.
std::string table_difference(const Rows &want, const Rows &got, int result_row);
