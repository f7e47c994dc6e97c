#!/usr/bin/env bash
# play.sh -- installs what the game needs, builds it and starts it.
# Arguments are passed to the game (for example -f for full screen).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(nproc)"
exec build/quorbilatrixon "$@"
