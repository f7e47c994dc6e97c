#!/usr/bin/env bash
# bench.sh -- installs what the project needs, builds the game in Release, runs the benchmark
# program and fills in the in-process part's figures of docs/performance.md from its results (the
# real-window part is scripts/bench_window.sh's). Exits with status 1 when a target of the page's
# Targets list is not met, after writing the figures. Takes a few minutes; run it on a
# machine that is otherwise idle for figures that compare well with earlier runs. The build
# folder is build-bench unless BENCH_BUILD_DIR names another.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh test
jobs=$(nproc)

build=${BENCH_BUILD_DIR:-build-bench}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j "$jobs"

# Headless, like the tests: no window, no sound card.
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  "$build/bench/quorb_bench" --benchmark_out="$build/bench.json" --benchmark_out_format=json
status=0
python3 -B -m bench.report --inprocess "$build/bench.json" docs/performance.md || status=$?
echo "Wrote the in-process part of docs/performance.md"
exit "$status"
