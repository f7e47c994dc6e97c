#!/usr/bin/env bash
# bench_web.sh -- measures the web page in Chromium beside the native game in one run (frames per
# second and CPU per frame of an idle round, the page's weight gzipped, the time to its first
# frame), then the native game in the menu, an idle round and a celebration and the page in the
# same states on an emulated phone at no CPU slowdown and at four times, and fills in the web and
# phone parts of docs/performance.md. Takes a few minutes once the web build's libraries are
# cached; the native game and the browser each get a private Xvfb server of their depth, the
# phone's browser runs headless. The measurers are bench/web's measure_web and
# measure_phone (C++, on the driver library); the page is written by the report package,
# bench/report. Build folders: build-web (the site) and build-web-bench (the native game and the
# measurers), unless BENCH_BUILD_DIR names another for the latter.
#
# The phone part's "before" table is written from bench/web/phone-before-emscripten-port.json,
# the phone JSON of a run on the web build on emscripten's JavaScript SDL port, kept in the tree;
# a run's own phone JSON is $build/phone.json, and copied there it becomes the before table.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh test
bash scripts/web.sh build-web

build=${BENCH_BUILD_DIR:-build-web-bench}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release > /dev/null
# The measurers bring the game, its data, the shims and the fixed calendar.
cmake --build "$build" -j 2 --target measure_web measure_phone

XVFB_SCREEN=1024x768x16 tests/driver/with_xvfb.sh "$build/bench/web/measure_web" native \
  --game "$build/quorbilatrixon" --shim "$build/bench/window/libframe_shim.so" --out "$build/web-native.json"
XVFB_SCREEN=800x600x24 tests/driver/with_xvfb.sh "$build/bench/web/measure_web" browser \
  --game "$build/quorbilatrixon" --site build-web/site --native "$build/web-native.json" --out "$build/web.json"
# The native game in the phone's three states, on a 16-bit screen; then the page on an emulated
# phone: headless, so no X screen of its own.
XVFB_SCREEN=1024x768x16 tests/driver/with_xvfb.sh "$build/bench/web/measure_phone" native \
  --game "$build/quorbilatrixon" --shim "$build/bench/window/libframe_shim.so" \
  --update-shim "$build/bench/web/libupdate_shim.so" --calendar "$build/tests/robustness/libfixed_calendar.so" \
  --out "$build/phone-native.json"
"$build/bench/web/measure_phone" --site build-web/site --data "$build/Data" --native "$build/phone-native.json" \
  --out "$build/phone.json"
# The before table as the kept JSON has it, written again with the rest.
before=()
[ ! -f bench/web/phone-before-emscripten-port.json ] || before=(--phone-before bench/web/phone-before-emscripten-port.json)
python3 -B -m bench.report --web "$build/web.json" --phone "$build/phone.json" "${before[@]}" docs/performance.md
echo "Wrote the web and phone parts of docs/performance.md"
