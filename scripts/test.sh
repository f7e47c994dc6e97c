#!/usr/bin/env bash
# test.sh -- installs what the project needs, builds it and runs every test: the suite in the
# normal build (window tests on classic SDL 1.2 and on sdl12-compat, the package and its
# checks), the picture and score-file readers under libFuzzer, then the same suite built with
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
# Each step says when it starts, so that a slow run shows where its time went.
step() { echo "== $1 (at $((SECONDS / 60)) min $((SECONDS % 60)) s)"; }
step "packages"
bash scripts/setup.sh test
jobs=$(nproc)

step "normal build"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON
cmake --build build -j "$jobs"
# Each test runs once: the window tests wait on what the screen shows, so a busy machine makes
# them slower, never wrong. They spend much of their time waiting on the game's own pace, so
# twice as many tests as cores run side by side. A failure leaves its pictures and logs in
# build/test-output.
step "normal pass"
(cd build && ctest --output-on-failure -j "$((jobs * 2))")

# A minute each for the two readers that take outside files.
step "fuzzing"
bash scripts/fuzz.sh 60

step "sanitizer build"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DQUORB_SANITIZE=ON
cmake --build build-sanitize -j "$jobs"
step "sanitizer pass"
(cd build-sanitize && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
   ctest --output-on-failure -j "$((jobs * 2))" -LE no-sanitize)
step "done"
