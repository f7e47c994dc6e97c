#!/usr/bin/env bash
# idle_cost_test.sh -- the real game left alone in its menu and in a round takes well under a
# core: it rests between frames rather than drawing as fast as it can. Measured over a few
# seconds with the program's own CPU time and its main thread's time running or waiting to
# run, which a loop that never rests fills however busy the machine is.
# Usage: idle_cost_test.sh GAME DATA_DIR XDRIVE OUTPUT_DIR
set -u
game=$1 data=$2 xdrive=$3 out=$4
mkdir -p "$out"
err="$out/idle_cost.stderr"
# At rest the game takes a few per cent of a core; one that never rests takes all of it.
seconds=3 percent=25

SDL_AUDIODRIVER=dummy "$game" 2>"$err" &
pid=$!
fail() { echo "FAIL: $*"; kill "$pid" 2>/dev/null; exit 1; }

"$xdrive" data "$data" evidence "$out/idle_cost_menu_failed.png" wait 30 menu 30 \
  rests "$pid" "$seconds" "$percent" || fail "idle in the menu"
"$xdrive" data "$data" evidence "$out/idle_cost_round_failed.png" choose 1 30 board 30 \
  rests "$pid" "$seconds" "$percent" key F10 gone 30 || fail "idle in a round"
wait "$pid"
status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
echo "idle cost: ok"
