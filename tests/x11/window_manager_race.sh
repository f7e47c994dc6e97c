#!/usr/bin/env bash
# window_manager_race.sh -- a tool run by hand, not a test: TRIES times in a row, starts openbox on
# a fresh Xvfb and the smallest SDL 1.2 program right after it (tests/runtime/window_start_repro),
# and counts how often the program's window was shown. MODE is how long each try waits for
# openbox first (window_manager_race.cpp): none, announced (_NET_SUPPORTING_WM_CHECK) or started
# (its --startup command, as start_window_manager does). A try without a window keeps its log,
# with gdb's backtrace of the waiting program, in BUILD/test-output/window-manager-race/.
# --busy keeps both cores busy with two busy loops meanwhile, as a loaded machine would.
# Usage: tests/x11/window_manager_race.sh [--busy] BUILD MODE TRIES [classic|compat]
set -u
fail() { echo "window_manager_race.sh: $*" >&2; exit 2; }

busy=0
if [ "${1:-}" = "--busy" ]; then
  busy=1
  shift
fi
[ $# -ge 3 ] || fail "usage: window_manager_race.sh [--busy] BUILD MODE TRIES [classic|compat]"
build=$(cd "$1" && pwd) mode=$2 tries=$3 runtime=${4:-classic}
here=$(cd "$(dirname "$0")" && pwd)
driver=$build/tests/x11/window_manager_race program=$build/tests/runtime/window_start_repro
[ -x "$driver" ] && [ -x "$program" ] || fail "build the window_manager_race target in $build first"
case "$runtime" in
  classic) ;;
  compat)
    libdir=$(bash "$here/../../scripts/sdl12_compat.sh" "$build/sdl12-compat" | tail -n 1) ||
      fail "sdl12-compat could not be unpacked"
    export LD_LIBRARY_PATH="$libdir${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" ;;
  *) fail "the runtime is classic or compat, not $runtime" ;;
esac
logs=$build/test-output/window-manager-race
mkdir -p "$logs"

loops=()
stop_loops() { for pid in "${loops[@]}"; do kill "$pid" 2>/dev/null; done; }
trap stop_loops EXIT
if [ "$busy" = 1 ]; then
  for _ in 1 2; do
    (while :; do :; done) &
    loops+=($!)
  done
fi

shown=0 missing=0 broken=0
for try in $(seq 1 "$tries"); do
  log=$logs/$mode-$runtime-$try.txt
  "$here/../driver/with_xvfb.sh" "$driver" "$mode" "$program" "Window start repro" 20 >"$log" 2>&1
  status=$?
  # The driver's verdict, among openbox's own messages.
  verdict=$(grep -m 1 -E '^(window|no |openbox did not)' "$log")
  case $status in
    0) shown=$((shown + 1)); rm -f "$log" ;;
    1) missing=$((missing + 1)); echo "try $try: $verdict (log: $log)" ;;
    *) broken=$((broken + 1)); echo "try $try: could not be made: $verdict (log: $log)" ;;
  esac
done
echo "$mode on $runtime$([ "$busy" = 1 ] && echo ', both cores busy'): $shown of $tries tries showed the window, $missing did not, $broken could not be made"
[ "$missing" = 0 ] && [ "$broken" = 0 ]
