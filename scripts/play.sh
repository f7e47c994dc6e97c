#!/usr/bin/env bash
# play.sh -- installs what the game needs, builds it with its data and starts it.
# Arguments are passed to the game (for example -f for full screen).
set -euo pipefail
cd "$(dirname "$0")/.."

# The game needs a window. Without one, SDL would fall back to drawing in the terminal.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
  echo "play.sh: no display to open the game's window on (DISPLAY is not set); run it from a desktop session" >&2
  exit 1
fi

bash scripts/setup.sh play
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
cmake --build build -j "$(nproc)" --target quorbilatrixon data
exec build/quorbilatrixon "$@"
