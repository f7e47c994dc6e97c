#!/usr/bin/env bash
# web_test.sh -- the web build from a clean clone of the last commit: scripts/web.sh writes the
# site and its zip (the libraries from its per-user cache), the same zip when built again in
# another folder, with what a host serves and nothing of the tests. Then, served on 127.0.0.1,
# the page in Debian's Chromium on the X screen in DISPLAY: the end-to-end robot finds its menu
# equal to the Linux program's, plays a whole round with the name typed and the table read, ends
# the game with EXIT, and finds the row again after the browser is closed and opened again. The
# test's copy of the site carries probe.js (page_lib.sh), which reports how much of the sound
# mixed is loud (the music of a round is) and every error on the page's console; none may come,
# and the server may answer no request with a failure. Screenshots: OUTPUT_DIR/e2e. Firefox and
# WebKit play the same round in firefox_test.sh and webkit_test.sh, from one build each.
#
# Usage: web_test.sh E2E_TEST SOURCE_DIR OUTPUT_DIR
# Needs what page_lib.sh says; chromium comes from Debian's package of that name.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=page_lib.sh
. "$here/page_lib.sh" "$@"
command -v chromium > /dev/null || fail "no chromium (Debian package chromium)"

# ---- the build, twice

build_site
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

# The byte readers, SDL's WAV loader over them, the mixer's volume and the page's sound device:
# with most of them wrong no effect is heard, while the music still plays loud. Built from the
# clone with the web build's emscripten and its cached libraries, as the program is.
export NODE_PATH=/usr/share/nodejs NODE_OPTIONS=--no-experimental-fetch # as scripts/web.sh runs emcc
sdl_cflags=$(PKG_CONFIG_LIBDIR=$out/build/pkgconfig PKG_CONFIG_PATH="" pkg-config --cflags sdl)
sdl_libs=$(PKG_CONFIG_LIBDIR=$out/build/pkgconfig PKG_CONFIG_PATH="" pkg-config --libs sdl)
# shellcheck disable=SC2086
(cd "$out/clone" && emcc -sUSE_SDL=0 -O2 -Wall -Wextra -Werror -Isrc $sdl_cflags tests/web/sound_layer_check.cpp \
  src/platform/web_sound.cpp src/platform/web_driver.cpp src/platform/web_timer.cpp $sdl_libs -sASYNCIFY -sENVIRONMENT=node -sNODERAWFS \
  -sEXIT_RUNTIME -o "$out/sound_layer_check.js") > "$out/sound_layer_build.log" 2>&1 ||
  fail "building the sound check; see $out/sound_layer_build.log"
node "$out/sound_layer_check.js" "$out/build/native/Data/sounds" > "$out/sound_layer.log" 2>&1 ||
  fail "the web build's sound pieces: $(awk '/^FAIL/' "$out/sound_layer.log" | tr '\n' ' ')see $out/sound_layer.log"

# ---- the page in Chromium

serve_site
# The browser as a player on this machine runs it, kiosk-style over the whole screen (with no
# window manager to make it so, the window is given the screen's place and size); the network
# is closed, so nothing is fetched in the background. Its log gathers the page's console.
profile=$out/profile
log=$out/browser.log
cat > "$out/open_page.sh" <<SCRIPT
#!/bin/sh
exec chromium --no-sandbox --test-type --kiosk --window-position=0,0 --window-size=$screen_size \\
  --disable-gpu --disable-background-networking \\
  --disable-component-update --disable-sync --no-first-run --no-default-browser-check --disable-quic \\
  --password-store=basic --user-data-dir="$profile" --enable-logging=stderr --v=0 \\
  "http://127.0.0.1:$port/" 2>> "$log"
SCRIPT
chmod +x "$out/open_page.sh"
play_round "Quorbilatrixon - Chromium"

# A round's music is loud for most of a minute: far more loud buffers than any one sound fills.
loud=$(loud_buffers)
[ "$loud" -ge 200 ] || fail "only $loud loud sound buffers were mixed; see $out/probe.log"
check_page_quiet
echo "web page in chromium: ok ($loud loud sound buffers)"
