#!/usr/bin/env bash
# round_close_test.sh -- closing the real window in the middle of a round ends the program at
# once and normally: no name box, no table, exit status 0 with the farewell line, and the score
# table untouched. The game plays a copy of the data, so the build's table is never at stake.
# Usage: round_close_test.sh GAME DATA_DIR XDRIVE OUTPUT_DIR   (run under with_xvfb.sh)
set -u
game=$1 data=$2 xdrive=$3 out=$4
copy="$out/round_close_${QUORB_SDL_RUNTIME:-classic}"
rm -rf "$copy" && mkdir -p "$copy" && cp "$game" "$copy/quorbilatrixon" && cp -r "$data" "$copy/Data" &&
  chmod u+w "$copy/Data/scores.dat" || { echo "FAIL: cannot copy the game"; exit 1; }
table_before=$(od -An -tx1 "$copy/Data/scores.dat")

SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$copy/home-data" "$copy/quorbilatrixon" 2>"$copy/stderr.txt" &
pid=$!
fail() { echo "FAIL: $*"; kill "$pid" 2>/dev/null; exit 1; }

# One chip turned, then the window's close button while the round runs.
"$xdrive" data "$data" evidence "$copy-failed.png" wait 30 menu 30 choose 1 30 board 30 \
  chip 0 0 face 0 0 30 shot "$copy-before.png" close gone 30 ||
  fail "driving the window"
wait "$pid"
status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
expected=$'System init Ok.\n   Entering game...\n\nThanks for Playing'
[ "$(cat "$copy/stderr.txt")" = "$expected" ] || fail "standard error was: $(cat "$copy/stderr.txt")"
[ "$(od -An -tx1 "$copy/Data/scores.dat")" = "$table_before" ] || fail "the score table changed"
echo "round close: ok"
