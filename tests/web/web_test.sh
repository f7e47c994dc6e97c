#!/usr/bin/env bash
# web_test.sh -- the web build from a clean clone of the last commit: scripts/web.sh writes the
# site and its zip (the libraries from its per-user cache), the same zip when built again in
# another folder, with what a host serves and nothing of the tests. Then, served on 127.0.0.1,
# the page in Debian's Chromium on the X screen in DISPLAY: the end-to-end robot finds its menu
# equal to the Linux program's, plays a whole round with the name typed and the table read, ends
# the game with EXIT, and finds the row again after the browser is closed and opened again. The
# test's copy of the site carries probe.js, which logs how much of the sound mixed is loud (the
# music of a round is) and every error on the page's console; none may come, and the server may
# answer no request with a failure. Screenshots: OUTPUT_DIR/e2e.
#
# Usage: web_test.sh E2E_TEST SOURCE_DIR OUTPUT_DIR
# Needs an X server of 800 x 600 at depth 24 in DISPLAY (tests/driver/with_xvfb.sh with
# XVFB_SCREEN=800x600x24);
# scripts/web.sh installs emscripten, chromium comes from Debian's package of that name.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
e2e_test=${1:?usage: web_test.sh E2E_TEST SOURCE_DIR OUTPUT_DIR}
shift
# shellcheck source=../install/clone_test_lib.sh
. "$here/../install/clone_test_lib.sh" "$@"
command -v chromium > /dev/null || fail "no chromium (Debian package chromium)"
command -v python3 > /dev/null || fail "no python3"
command -v xdpyinfo > /dev/null || fail "no xdpyinfo (Debian package x11-utils)"

# ---- the build, twice

clone_into "$out/clone"
bash "$out/clone/scripts/web.sh" "$out/build" > "$out/web_build.log" 2>&1 ||
  fail "scripts/web.sh: $(tail -n 1 "$out/web_build.log"); see $out/web_build.log"
version=$(bash "$out/clone/scripts/version.sh")
name=quorbilatrixon-$version-web
zip=$out/build/$name.zip
[ -f "$zip" ] || fail "no $zip"
bash "$out/clone/scripts/web.sh" "$out/build-again" > "$out/web_build_again.log" 2>&1 ||
  fail "scripts/web.sh in a second folder: see $out/web_build_again.log"
cmp -s "$zip" "$out/build-again/$name.zip" || fail "a build in another folder wrote another zip"
rm -rf "$out/build-again"

expected_entries=$(printf '%s\n' "$name/" "$name/Data/" "$name/Data/gfx/" "$name/Data/gfx/icon.bmp" \
  "$name/README.md" "$name/index.html" "$name/licences/" "$name/licences/Quorbilatrixon.txt" \
  "$name/licences/README.txt" "$name/licences/SDL.txt" "$name/licences/SDL_mixer.txt" \
  "$name/licences/copyright.txt" "$name/licences/emscripten.txt" "$name/licences/libmikmod.txt" \
  "$name/page.css" "$name/page.js" "$name/quorbilatrixon.data" "$name/quorbilatrixon.js" \
  "$name/quorbilatrixon.wasm" "$name/manifest.json" "$name/offline.js" "$name/service-worker.js" \
  "$name/icons/" "$name/icons/icon-192.png" "$name/icons/icon-512.png" "$name/icons/icon-512-maskable.png" \
  "$name/icons/apple-touch-icon.png" | LC_ALL=C sort)
entries=$(unzip -Z1 "$zip")
[ "$entries" = "$expected_entries" ] ||
  fail "zip entries: $(diff <(echo "$expected_entries") <(echo "$entries") | awk '/^[<>]/' | tr '\n' ' ')"

# ---- the web build's own sound pieces, in node

# The byte readers, SDL's WAV loader over them and the mixer's volume: with any of them wrong no
# effect is heard, while the music still plays loud. Built from the clone with the web build's
# emscripten and its cached libraries, as the program is.
export NODE_PATH=/usr/share/nodejs NODE_OPTIONS=--no-experimental-fetch # as scripts/web.sh runs emcc
mixer_pc=$(PKG_CONFIG_LIBDIR=$out/build/pkgconfig PKG_CONFIG_PATH="" pkg-config --cflags --libs-only-L SDL_mixer)
# shellcheck disable=SC2086
(cd "$out/clone" && emcc -O2 -Wall -Wextra -Werror -Isrc $mixer_pc tests/web/sound_layer_check.cpp \
  src/platform/web_sound.cpp src/platform/web_rwops.cpp -lsdl12audio -sENVIRONMENT=node -sNODERAWFS \
  -sEXIT_RUNTIME -o "$out/sound_layer_check.js") > "$out/sound_layer_build.log" 2>&1 ||
  fail "building the sound check; see $out/sound_layer_build.log"
node "$out/sound_layer_check.js" "$out/build/native/Data/sounds" > "$out/sound_layer.log" 2>&1 ||
  fail "the web build's sound pieces: $(awk '/^FAIL/' "$out/sound_layer.log" | tr '\n' ' ')see $out/sound_layer.log"

# ---- the page in Chromium

site=$out/site
cp -r "$out/build/site" "$site"
awk '/<script src="page.js">/ { print "<script src=\"probe.js\"></script>" } { print }' \
  "$out/build/site/index.html" > "$site/index.html"
cp "$here/probe.js" "$site/"
# The copy is a site of its own: its worker lists probe.js and the changed page, so the round
# is played under the worker too (it would refuse files that are not its build's).
bash "$out/clone/scripts/web_worker.sh" "$out/clone/web/service-worker.js" "$site" > /dev/null ||
  fail "scripts/web_worker.sh on the test's copy of the site"
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$site" > "$out/server.log" 2>&1 &
server=$!
browser=0
trap 'kill $server 2>/dev/null; [ "$browser" -eq 0 ] || kill $browser 2>/dev/null' EXIT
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
port=$(word_after "$out/server.log" '^Serving HTTP' port 60)
[ -n "$port" ] || fail "the test's server did not start; see $out/server.log"

# The browser as a player on this machine runs it, kiosk-style over the whole screen (with no
# window manager to make it so, the window is given the screen's place and size); the network
# is closed, so nothing is fetched in the background. Its log gathers the page's console.
profile=$out/profile
log=$out/browser.log
screen_size=$(xdpyinfo | awk '$1 == "dimensions:" { sub(/x/, ",", $2); print $2 }')
[ -n "$screen_size" ] || fail "no X screen in DISPLAY"
cat > "$out/open_page.sh" <<SCRIPT
#!/bin/sh
exec chromium --no-sandbox --test-type --kiosk --window-position=0,0 --window-size=$screen_size \\
  --disable-gpu --disable-background-networking \\
  --disable-component-update --disable-sync --no-first-run --no-default-browser-check --disable-quic \\
  --password-store=basic --user-data-dir="$profile" --enable-logging=stderr --v=0 \\
  "http://127.0.0.1:$port/" 2>> "$log"
SCRIPT
chmod +x "$out/open_page.sh"

QUORB_PAGE_COMMAND="$out/open_page.sh" QUORB_PAGE_CAPTION="Quorbilatrixon - Chromium" \
  QUORB_E2E_OUTPUT="$out/e2e" "$e2e_test" --gtest_filter=EndToEnd.WebPagePlaysAWholeRound \
  > "$out/round.log" 2>&1
# The screen (tests/web/CMakeLists.txt: 800 x 600) leaves the game 1.13 times its size below the
# lines under it: the whole factor 1 fills that room well, so every layout of the page shows the
# game crisp at 640 x 480, which the robot reads pixel for pixel.
sizes=$(awk '/probe: canvas at/ { for (i = 1; i < NF; i++) if ($i == "size") { v = $(i + 1); sub(/[^0-9x].*/, "", v); print v } }' "$log" |
  LC_ALL=C sort -u | tr '\n' ' ')
[ "$sizes" = "640x480 " ] || fail "on an 800 x 600 screen the page showed the game at $sizes(not only 640x480); see $log"
awk '/^\[       OK \] EndToEnd.WebPagePlaysAWholeRound/ { ok = 1 } END { exit !ok }' "$out/round.log" || {
  tail -n 30 "$out/round.log"
  fail "the robot's round in the page; see $out/round.log, $log and $out/e2e"
}

# A round's music is loud for most of a minute: far more loud buffers than any one sound fills.
# The log holds each start of the browser, whose counts start again from nothing: the round's
# is the largest.
loud=$(awk '/probe: sound buffers/ { for (i = 1; i <= NF; i++) if ($i == "loud" && $(i + 1) + 0 > n) n = $(i + 1) + 0 }
            END { print n + 0 }' "$log")
[ "$loud" -ge 200 ] || fail "only $loud loud sound buffers were mixed; see $log"
awk '/probe: (console error|page error)/ { print; bad = 1 } END { exit bad }' "$log" ||
  fail "errors on the page's console; see $log"
awk '$0 ~ /" [45][0-9][0-9] / { print; bad = 1 } END { exit bad }' "$out/server.log" ||
  fail "requests that failed; see $out/server.log"
echo "web page in chromium: ok ($loud loud sound buffers)"
