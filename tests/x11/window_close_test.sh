#!/usr/bin/env bash
# window_close_test.sh -- the real game in a real window: the menu shows, SCREEN MODE switches
# there and back, and closing the window from the menu ends the program normally.
# Usage: window_close_test.sh GAME XDRIVE OUTPUT_DIR
set -u
game=$1 xdrive=$2 out=$3
mkdir -p "$out"
err="$out/window_close.stderr"

SDL_AUDIODRIVER=dummy "$game" 2>"$err" &
pid=$!
fail() { echo "FAIL: $*"; kill "$pid" 2>/dev/null; exit 1; }

"$xdrive" wait 20 sleep 300 move 20 20 sleep 300 shot "$out/menu.png" \
  click 200 250 sleep 500 click 200 250 sleep 500 move 20 20 sleep 300 \
  shot "$out/menu_after_modes.png" close gone 20 || fail "driving the window"
wait "$pid"
status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
expected=$'System init Ok.\n   Entering game...\n\nThanks for Playing'
[ "$(cat "$err")" = "$expected" ] || fail "standard error was: $(cat "$err")"
echo "window close: ok"
