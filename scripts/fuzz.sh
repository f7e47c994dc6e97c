#!/usr/bin/env bash
# fuzz.sh -- builds the fuzz targets of fuzz/ with clang's libFuzzer (AddressSanitizer and
# UndefinedBehaviorSanitizer on) and runs each for a bounded time on its seed corpus, which
# make_seeds writes afresh from code. Exits non-zero when a target crashes, a sanitizer
# reports or a target's own check fails; the input that did it is left in build-fuzz/artifacts.
# Usage: scripts/fuzz.sh [SECONDS_PER_TARGET]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=build-fuzz

cmake -S fuzz -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$(nproc)"

rm -rf "$build/artifacts"
mkdir -p "$build/artifacts"
# target:longest input tried. Pictures need room for a few thousand pixels; a score file
# has nothing new to show past a few hundred bytes.
for entry in t8_fuzz:8192 score_file_fuzz:1024; do
  target=${entry%%:*} max_len=${entry##*:}
  corpus="$build/corpus/$target"
  rm -rf "$corpus"
  mkdir -p "$corpus"
  "$build/make_seeds" "$target" "$corpus"
  echo "fuzzing $target for $seconds s"
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$build/$target" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
      -rss_limit_mb=1024 -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" "$corpus"
done
echo "fuzzing: no crash, no sanitizer report"
