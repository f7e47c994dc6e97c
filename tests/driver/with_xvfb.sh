#!/usr/bin/env bash
# with_xvfb.sh -- runs a command with DISPLAY set to a private Xvfb server, then stops it.
# Depth 16 keeps the game's 16-bit pixels exact; -noreset keeps the server ready between
# programs. The screen is 1024 x 768 unless XVFB_SCREEN asks for another, as WxHxDEPTH
# (XVFB_SCREEN=2560x1440x16 for a large desktop).
#
# Xvfb picks a free display itself and writes its number once it serves (-displayfd), so that
# tests side by side never share a server and no program connects before the server is ready.
#
# Every program of the session also gets what a desktop session gives it, so that it writes
# nothing of its own outside the session's scratch folder, whatever else the machine has:
# - a session bus address. Without one, libdbus (which sdl12-compat's SDL 2 loads) has
#   dbus-launch start a bus and write its address under $HOME/.dbus, where dbus-x11 is
#   installed. This one leads nowhere: nothing listens on it, so the connection simply fails.
# - a shader cache folder for Mesa (sdl12-compat draws through OpenGL). Mesa takes the home
#   folder from the password file, not from $HOME, so without it the real user's ~/.cache
#   fills. XDG_CACHE_HOME would do it too, but it would also move the library caches that the
#   package scripts run under this session keep.
set -u
screen=${XVFB_SCREEN:-1024x768x16}
session=$(mktemp -d "${TMPDIR:-/tmp}/quorb-xsession-XXXXXX")
ready=$session/display
mkdir "$session/shader-cache"
# Open to every user, as /tmp is: the robustness cases also run the game as another player.
chmod 755 "$session"
chmod 1777 "$session/shader-cache"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$session/no-bus"
export MESA_SHADER_CACHE_DIR="$session/shader-cache"
Xvfb -displayfd 3 -screen 0 "$screen" -noreset -nolisten tcp 3>"$ready" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null; wait $xvfb_pid 2>/dev/null; rm -rf "$session"' EXIT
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
