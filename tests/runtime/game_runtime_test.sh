#!/usr/bin/env bash
# game_runtime_test.sh -- the real game, started as the window tests start it, runs on the SDL 1.2
# runtime its pass names: the libraries mapped into the running program, not only those the
# probe loaded, are the named runtime's. Then the window closes and the game ends normally.
# Usage: game_runtime_test.sh GAME XDRIVE PROBE OUTPUT_DIR
set -euo pipefail
game=$1 xdrive=$2 probe=$3 out=$4
mkdir -p "$out"
err="$out/game_runtime_$QUORB_SDL_RUNTIME.stderr"

SDL_AUDIODRIVER=dummy "$game" 2>"$err" &
pid=$!
fail() { echo "FAIL: $*"; kill "$pid" 2>/dev/null; exit 1; }

"$xdrive" wait 20 || fail "no window"
"$probe" "$pid" || fail "the game runs on another runtime than $QUORB_SDL_RUNTIME"
"$xdrive" close gone 20 || fail "the window did not close"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
echo "game on the $QUORB_SDL_RUNTIME runtime: ok"
