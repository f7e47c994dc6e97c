#!/usr/bin/env bash
# window_close_test.sh -- the real game in a real window: the menu shows, SCREEN MODE switches
# there and back, and closing the window from the menu ends the program normally. On
# sdl12-compat it runs under openbox, which that runtime's full screen needs.
# Usage: window_close_test.sh GAME DATA_DIR XDRIVE OUTPUT_DIR
set -u
game=$1 data=$2 xdrive=$3 out=$4
mkdir -p "$out"
err="$out/window_close.stderr"

# sdl12-compat reaches full screen only through a window manager, as players have one; its
# scaled full screen is read pixel for pixel when it scales to the nearest pixel. xdrive starts
# openbox, waits until it has finished starting and leaves it running.
wm_pid=
if [ "${QUORB_SDL_RUNTIME:-classic}" = compat ]; then
  export SDL12COMPAT_SCALE_METHOD=nearest
  wm_pid=$("$xdrive" manager) || { echo "FAIL: openbox did not start"; exit 1; }
  trap 'kill $wm_pid 2>/dev/null' EXIT
fi

SDL_AUDIODRIVER=dummy "$game" 2>"$err" &
pid=$!
fail() { echo "FAIL: $*"; kill "$pid" 2>/dev/null; exit 1; }

"$xdrive" data "$data" evidence "$out/window_close_failed.png" wait 30 menu 30 shot "$out/menu.png" \
  choose 2 30 menu 30 choose 2 30 menu 30 shot "$out/menu_after_modes.png" close gone 30 ||
  fail "driving the window"
wait "$pid"
status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
expected=$'System init Ok.\n   Entering game...\n\nThanks for Playing'
[ "$(cat "$err")" = "$expected" ] || fail "standard error was: $(cat "$err")"
echo "window close: ok"
