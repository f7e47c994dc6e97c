#!/usr/bin/env bash
# play.sh -- installs what the game needs, builds it with its data and starts it.
# Arguments are passed to the game (for example -f for full screen).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target quorbilatrixon data
exec build/quorbilatrixon "$@"
