#!/usr/bin/env bash
# idle_cost_test.sh -- the real game left alone in its menu and in a round takes well under a
# core: it rests between frames rather than drawing as fast as it can. Measured over a few
# seconds with the program's own CPU time and its main thread's time running or waiting to
# run. On a busy machine a program gets less CPU than it asks for, and the one that never rests
# would look thrifty: run this under a raised priority (nice -n -19, as the test list does, for
# the X server too), so that what the game asks for is what it gets.
# Usage: idle_cost_test.sh GAME DATA_DIR XDRIVE OUTPUT_DIR
set -u
game=$1 data=$2 xdrive=$3 out=$4
mkdir -p "$out"
err="$out/idle_cost.stderr"
# At rest the game takes a few per cent of a core and its main thread sleeps most of the
# time; one that never rests takes more than half a core, busy nearly all the time.
seconds=3 cpu=25 busy=50

SDL_AUDIODRIVER=dummy "$game" 2>"$err" &
pid=$!
fail() { echo "FAIL: $*"; kill "$pid" 2>/dev/null; exit 1; }

"$xdrive" data "$data" evidence "$out/idle_cost_menu_failed.png" wait 30 menu 30 \
  rests "$pid" "$seconds" "$cpu" "$busy" || fail "idle in the menu"
"$xdrive" data "$data" evidence "$out/idle_cost_round_failed.png" choose 1 30 board 30 \
  rests "$pid" "$seconds" "$cpu" "$busy" key F10 gone 30 || fail "idle in a round"
wait "$pid"
status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
echo "idle cost: ok"
