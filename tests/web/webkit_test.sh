#!/usr/bin/env bash
# webkit_test.sh -- the web page in Debian's Epiphany, the GNOME browser on WebKitGTK, as
# web_test.sh plays it in Chromium: the site built once from a clean clone of the last commit
# (web_test.sh checks that a second build gives the same zip), served on 127.0.0.1 with
# probe.js; then on the X screen in DISPLAY, with no sound device, the end-to-end robot finds the
# page's menu equal to the Linux program's, plays a whole round with the name typed and the table
# read, ends the game with EXIT, finds the row again after the browser is closed and opened again
# on the same profile, and fills the screen by SCREEN MODE, leaves full screen by the browser's
# Esc and fills it again. No error may come on the page's console, the server may answer no
# request with a failure, and the page's process may not crash. Screenshots: OUTPUT_DIR/e2e.
#
# Usage: webkit_test.sh E2E_TEST XDRIVE SOURCE_DIR OUTPUT_DIR
# Needs what page_lib.sh says; epiphany-browser and dbus-daemon come from Debian's packages of
# those names.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
e2e=${1:?usage: webkit_test.sh E2E_TEST XDRIVE SOURCE_DIR OUTPUT_DIR}
xdrive=${2:?usage: webkit_test.sh E2E_TEST XDRIVE SOURCE_DIR OUTPUT_DIR}
shift 2
# shellcheck source=page_lib.sh
. "$here/page_lib.sh" "$e2e" "$@"
command -v epiphany-browser > /dev/null || fail "no epiphany-browser (Debian package epiphany-browser)"
command -v dbus-daemon > /dev/null || fail "no dbus-daemon (Debian package dbus-daemon)"

build_site
serve_site

# The page's full screen is the window's, which a window manager gives: openbox stands in for
# the player's desktop.
wm=$("$xdrive" manager) || fail "openbox did not start"
stop_at_end+=("$wm")

# Epiphany is a GApplication that ends at once without a session bus, which a desktop session
# has: one of the test's own, which nothing outside the test reaches.
bus=$out/session-bus
bus_pid=$(dbus-daemon --session --fork --print-pid --address="unix:path=$bus") || fail "no session bus"
stop_at_end+=("$bus_pid")

# A fresh profile in the output folder (--profile: a browser of its own, which keeps its data
# there across starts), and settings of its own, read from a key file in the test's home rather
# than the desktop's settings store: off what a first start would show or fetch, the question
# whether Epiphany should be the default browser (a bar over the page), the ad blocker's filter
# lists and the safe-browsing lists, which it downloads; and no session restored at a start. The
# network is closed, and nothing may wait on it.
# The page's process runs without its bubblewrap sandbox, which cannot start inside this
# container; on a player's machine the sandbox starts and needs nothing.
# And without accelerated compositing (WEBKIT_DISABLE_COMPOSITING_MODE=1, what Epiphany's own
# hardware-acceleration-policy 'never' gives too): with it, WebKitGTK 2.50 drops each frame of a
# canvas drawn on the GPU on its compositor thread, inside the GPU resource cache of the page's
# own thread, and the two threads at once spoil the cache until the page's process stops on
# its bounds check, within minutes of a canvas redrawn every frame (HACKING.md, the web build,
# says what was counted and found). The page cannot keep out of its way: a canvas kept in memory
# instead shows torn frames, which the compositor reads while the page draws the next. Without
# compositing the page is painted on its own thread, and neither comes.
profile=$out/profile
log=$out/browser.log
home=$out/home
mkdir -p "$profile" "$home/.config/glib-2.0/settings"
cat > "$home/.config/glib-2.0/settings/keyfile" <<'SETTINGS'
[org/gnome/epiphany]
ask-for-default=false
restore-session-policy='never'
content-filters=@as []

[org/gnome/epiphany/web]
enable-adblock=false
enable-safe-browsing=false
SETTINGS
cat > "$out/open_page.sh" <<SCRIPT
#!/bin/sh
exec env HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \\
  XDG_CACHE_HOME="$home/.cache" GSETTINGS_BACKEND=keyfile DBUS_SESSION_BUS_ADDRESS="unix:path=$bus" \\
  WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1 WEBKIT_DISABLE_COMPOSITING_MODE=1 \\
  epiphany-browser --profile="$profile" "http://127.0.0.1:$port/" >> "$log" 2>&1
SCRIPT
chmod +x "$out/open_page.sh"
play_round "Quorbilatrixon"
crashes=$(awk '/Web process crashed/ { n++ } END { print n + 0 }' "$log")
[ "$crashes" -eq 0 ] || fail "the page's process crashed $crashes times; see $log"
check_page_quiet
echo "web page in epiphany: ok ($(loud_buffers) loud sound buffers)"
