#!/usr/bin/env bash
# with_xvfb.sh -- runs a command with DISPLAY set to a private Xvfb server, then stops it.
# Depth 16 keeps the game's 16-bit pixels exact; -noreset keeps the server ready between
# programs. The screen is 1024 x 768 unless XVFB_SCREEN asks for another, as WxHxDEPTH
# (XVFB_SCREEN=2560x1440x16 for a large desktop).
set -u
screen=${XVFB_SCREEN:-1024x768x16}
display_number=$(( 90 + RANDOM % 400 ))
while [ -e "/tmp/.X11-unix/X$display_number" ] || [ -e "/tmp/.X$display_number-lock" ]; do
  display_number=$(( display_number + 1 ))
done
Xvfb ":$display_number" -screen 0 "$screen" -noreset -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null; wait $xvfb_pid 2>/dev/null' EXIT
for _ in $(seq 1 100); do
  [ -e "/tmp/.X11-unix/X$display_number" ] && break
  sleep 0.05
done
export DISPLAY=":$display_number"
export SDL_VIDEO_X11_NODIRECTCOLOR=1
"$@"
