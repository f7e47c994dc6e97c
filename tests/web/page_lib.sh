# page_lib.sh -- sourced by the web page's tests, one a browser engine (web_test.sh: Chromium,
# firefox_test.sh: Firefox ESR, webkit_test.sh: Epiphany on WebKitGTK): the site built from a
# clean clone, the test's copy of it served on 127.0.0.1 with probe.js, the robot's round, and
# the checks on what the probe and the server saw. Each test writes its browser's start line
# into OUTPUT_DIR/open_page.sh, which the robot runs to open the page and again to reopen it.
#
# Usage: . page_lib.sh E2E_TEST SOURCE_DIR OUTPUT_DIR
# Needs an X server of 800 x 600 at depth 24 in DISPLAY (tests/driver/with_xvfb.sh with
# XVFB_SCREEN=800x600x24); scripts/web.sh installs emscripten, the browsers come from Debian
# (scripts/setup.sh test).
set -u
page_lib=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
e2e_test=${1:?usage: . page_lib.sh E2E_TEST SOURCE_DIR OUTPUT_DIR}
shift
# shellcheck source=../install/clone_test_lib.sh
. "$page_lib/../install/clone_test_lib.sh" "$@"
command -v python3 > /dev/null || fail "no python3"
command -v xdpyinfo > /dev/null || fail "no xdpyinfo (Debian package x11-utils)"
screen_size=$(xdpyinfo | awk '$1 == "dimensions:" { sub(/x/, ",", $2); print $2 }')
[ -n "$screen_size" ] || fail "no X screen in DISPLAY"

# What runs in the background, stopped at the end whatever happens: the server, and what a test
# adds to stop_at_end (a window manager, a session bus). The robot stops the browsers it opens.
server=0
stop_at_end=()
stop_all() {
  [ "$server" -eq 0 ] || kill "$server" 2>/dev/null
  local pid
  for pid in "${stop_at_end[@]}"; do kill "$pid" 2>/dev/null; done
}
trap stop_all EXIT

# build_site: a clean clone of the last commit in OUTPUT_DIR/clone, built by scripts/web.sh into
# OUTPUT_DIR/build (the libraries from its per-user cache). Sets version, name and zip.
build_site() {
  clone_into "$out/clone"
  bash "$out/clone/scripts/web.sh" "$out/build" > "$out/web_build.log" 2>&1 ||
    fail "scripts/web.sh: $(tail -n 1 "$out/web_build.log"); see $out/web_build.log"
  version=$(bash "$out/clone/scripts/version.sh")
  name=quorbilatrixon-$version-web
  zip=$out/build/$name.zip
  [ -f "$zip" ] || fail "no $zip"
}

# word_after FILE PATTERN WORD SECONDS: the word after WORD on the first line of FILE that
# matches PATTERN, waited for up to SECONDS (a bound that only fails the test); empty when none.
word_after() {
  local found="" end=$((SECONDS + $4))
  while [ -z "$found" ] && [ "$SECONDS" -le "$end" ]; do
    found=$(awk -v pattern="$2" -v word="$3" '$0 ~ pattern && !done {
      for (i = 1; i < NF; i++) if ($i == word) { print $(i + 1); done = 1; break } }' "$1" 2>/dev/null)
    [ -n "$found" ] || sleep 0.1
  done
  echo "$found"
}

# serve_site: the test's copy of the site in OUTPUT_DIR/site, probe.js loaded before page.js and
# the empty file it reports to beside it, served on 127.0.0.1 with each request in
# OUTPUT_DIR/server.log. Sets port.
serve_site() {
  local site=$out/site
  cp -r "$out/build/site" "$site"
  awk '/<script src="page.js">/ { print "<script src=\"probe.js\"></script>" } { print }' \
    "$out/build/site/index.html" > "$site/index.html"
  cp "$page_lib/probe.js" "$site/"
  # The copy is a site of its own: its worker lists probe.js and the changed page, so the round
  # is played under the worker too (it would refuse files that are not its build's). The file
  # the probe reports to comes after, outside the worker's list: the worker, which answers its
  # files from its cache whatever their query, passes every report on to the server.
  bash "$out/clone/scripts/web_worker.sh" "$out/clone/web/service-worker.js" "$site" > /dev/null ||
    fail "scripts/web_worker.sh on the test's copy of the site"
  : > "$site/probe-note"
  python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$site" > "$out/server.log" 2>&1 &
  server=$!
  port=$(word_after "$out/server.log" '^Serving HTTP' port 60)
  [ -n "$port" ] || fail "the test's server did not start; see $out/server.log"
}

# probe_notes: the probe's lines as it wrote them, from the queries of its requests in the
# server's log, into OUTPUT_DIR/probe.log.
probe_notes() {
  local query
  sed -n 's|.*"GET /probe-note?\([^ "]*\) HTTP/[0-9.]*".*|\1|p' "$out/server.log" |
    while IFS= read -r query; do printf '%b\n' "${query//%/\\x}"; done > "$out/probe.log"
}

# play_round CAPTION: the robot's whole round in the page (tests/e2e, WebPagePlaysAWholeRound),
# the browser's window known by CAPTION, the game found on the screen by the Linux program's
# menu; its pictures in OUTPUT_DIR/e2e. Then the game's size on the screen, which the probe
# gave each time the page was laid out.
play_round() {
  QUORB_PAGE_COMMAND="$out/open_page.sh" QUORB_PAGE_CAPTION="$1" \
    QUORB_E2E_OUTPUT="$out/e2e" "$e2e_test" --gtest_filter=EndToEnd.WebPagePlaysAWholeRound \
    > "$out/round.log" 2>&1
  # The screen (tests/web/CMakeLists.txt: 800 x 600) leaves the game 1.13 times its size below
  # the lines under it (less in a browser with bars over the page): the whole factor 1 fills
  # that room well, so every layout of the page shows the game crisp at 640 x 480, which the
  # robot reads pixel for pixel.
  probe_notes
  local sizes
  sizes=$(awk '/^probe: canvas at/ { for (i = 1; i < NF; i++) if ($i == "size") print $(i + 1) }' "$out/probe.log" |
    LC_ALL=C sort -u | tr '\n' ' ')
  [ "$sizes" = "640x480 " ] ||
    fail "on an 800 x 600 screen the page showed the game at $sizes(not only 640x480); see $out/probe.log"
  awk '/^\[       OK \] EndToEnd.WebPagePlaysAWholeRound/ { ok = 1 } END { exit !ok }' "$out/round.log" || {
    tail -n 30 "$out/round.log"
    fail "the robot's round in the page; see $out/round.log, $out/probe.log and $out/e2e"
  }
}

# loud_buffers: how many of the sound buffers the page mixed were loud. The probe's counts
# start again from nothing with each start of the browser: the round's is the largest.
loud_buffers() {
  probe_notes
  awk '/^probe: sound buffers/ { for (i = 1; i <= NF; i++) if ($i == "loud" && $(i + 1) + 0 > n) n = $(i + 1) + 0 }
       END { print n + 0 }' "$out/probe.log"
}

# check_page_quiet: no error came on the page's console, and the server answered no request
# with a failure.
check_page_quiet() {
  probe_notes
  awk '/^probe: (console error|page error)/ { print; bad = 1 } END { exit bad }' "$out/probe.log" ||
    fail "errors on the page's console; see $out/probe.log"
  awk '$0 ~ /" [45][0-9][0-9] / { print; bad = 1 } END { exit bad }' "$out/server.log" ||
    fail "requests that failed; see $out/server.log"
}
