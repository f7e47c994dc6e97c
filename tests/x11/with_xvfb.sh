#!/usr/bin/env bash
# with_xvfb.sh -- runs a command with DISPLAY set to a private Xvfb server, then stops it.
# Depth 16 keeps the game's 16-bit pixels exact; -noreset keeps the server ready between
# programs. The screen is 1024 x 768 unless XVFB_SCREEN asks for another, as WxHxDEPTH
# (XVFB_SCREEN=2560x1440x16 for a large desktop).
#
# Xvfb picks a free display itself and writes its number once it serves (-displayfd), so that
# tests side by side never share a server and no program connects before the server is ready.
set -u
screen=${XVFB_SCREEN:-1024x768x16}
ready=$(mktemp "${TMPDIR:-/tmp}/quorb-xvfb-XXXXXX")
Xvfb -displayfd 3 -screen 0 "$screen" -noreset -nolisten tcp 3>"$ready" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null; wait $xvfb_pid 2>/dev/null; rm -f "$ready"' EXIT
# Up to a minute: a bound that only fails a run whose server never came.
for _ in $(seq 1 600); do
  [ -s "$ready" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
display_number=$(head -n 1 "$ready")
if [ -z "$display_number" ]; then
  echo "with_xvfb.sh: Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=":$display_number"
export SDL_VIDEO_X11_NODIRECTCOLOR=1
"$@"
