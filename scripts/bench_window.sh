#!/usr/bin/env bash
# bench_window.sh -- measures the real game in a real X window on both SDL 1.2 runtimes (classic
# SDL 1.2 as linked, and sdl12-compat with some of its settings), each against a bare reference
# program in alternating slices, and fills in the real-window part's figures of
# docs/performance.md. Takes about four minutes, on a private Xvfb server wide enough for three
# windows side by side. The measurer is bench/window's measure_window (C++, on the driver
# library); the page is written by the report package, bench/report. The build folder is
# build-bench unless BENCH_BUILD_DIR names another.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh test

build=${BENCH_BUILD_DIR:-build-bench}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release
# The measurer brings the game, its data, the frame shim, the fixed calendar and the reference.
cmake --build "$build" -j "$(nproc)" --target measure_window

# The same binaries run on sdl12-compat with its library folder first on the search path.
compat_lib=$(bash scripts/sdl12_compat.sh "$build/sdl12-compat" | tail -n 1)

XVFB_SCREEN=1980x500x16 tests/driver/with_xvfb.sh "$build/bench/window/measure_window" \
  --game "$build/quorbilatrixon" \
  --shim "$build/bench/window/libframe_shim.so" \
  --calendar "$build/tests/robustness/libfixed_calendar.so" \
  --reference "$build/bench/window/reference_window" \
  --compat-lib "$compat_lib" \
  --out "$build/window.json"
python3 -B -m bench.report --window "$build/window.json" docs/performance.md
echo "Wrote the real-window part of docs/performance.md"
