#!/usr/bin/env bash
# with_openbox.sh -- runs a command under the openbox window manager on DISPLAY, as a player's
# desktop has one, then stops it. Waits until openbox manages the screen.
# Usage: with_openbox.sh COMMAND...
set -euo pipefail
openbox --sm-disable >/dev/null 2>&1 &
wm_pid=$!
trap 'kill $wm_pid 2>/dev/null; wait $wm_pid 2>/dev/null' EXIT
for _ in $(seq 1 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.05
done
"$@"
