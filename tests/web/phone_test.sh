#!/usr/bin/env bash
# phone_test.sh -- the web page on phones and tablets, in Chromium emulating each device's screen,
# touch and browser through its DevTools protocol: the end-to-end robot plays a whole round on a
# phone on its side by touch alone (EndToEnd.PhonePlaysAWholeRoundByTouch), and the page fits the
# game to every screen and lets no swipe or double tap move or zoom it (PhonePage.*, in
# tests/e2e/phone_page_test.cpp). The site is the web page test's when that test built the same
# commit (ctest runs it first), else scripts/web.sh builds it here from a clean clone of the last
# commit; the tests serve it on 127.0.0.1 themselves. Pictures and logs: OUTPUT_DIR/e2e.
#
# Usage: phone_test.sh E2E_TEST SOURCE_DIR OUTPUT_DIR WEB_PAGE_TEST_OUTPUT_DIR
# Needs an X display in DISPLAY (tests/driver/with_xvfb.sh), which the robot's test fixture
# connects to; the browser itself runs headless.
set -u
e2e_test=${1:?usage: phone_test.sh E2E_TEST SOURCE_DIR OUTPUT_DIR WEB_PAGE_TEST_OUTPUT_DIR}
shared=${4:?usage: phone_test.sh E2E_TEST SOURCE_DIR OUTPUT_DIR WEB_PAGE_TEST_OUTPUT_DIR}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../install/clone_test_lib.sh
. "$here/../install/clone_test_lib.sh" "$2" "$3"
command -v chromium > /dev/null || fail "no chromium (Debian package chromium)"
command -v python3 > /dev/null || fail "no python3"

# The web page test's clone and build, when they are of the commit this test is for and whole
# (the zip is written last).
head=$(git -C "$src" rev-parse HEAD)
if [ "$(git -C "$shared/clone" rev-parse HEAD 2>/dev/null)" = "$head" ] &&
   [ -f "$shared/build/site/service-worker.js" ] &&
   [ "$(find "$shared/build" -maxdepth 1 -name 'quorbilatrixon-*-web.zip' | wc -l)" = 1 ]; then
  cp -r "$shared/build/site" "$out/site" || fail "could not copy the web page test's site"
  data=$shared/build/native/Data
  echo "the site of the web page test's build of $head"
else
  clone_into "$out/clone"
  bash "$out/clone/scripts/web.sh" "$out/build" > "$out/web_build.log" 2>&1 ||
    fail "scripts/web.sh: $(tail -n 1 "$out/web_build.log"); see $out/web_build.log"
  cp -r "$out/build/site" "$out/site" || fail "no site in $out/build"
  data=$out/build/native/Data
  echo "the site built here from $head"
fi

QUORB_PHONE_SITE="$out/site" QUORB_PHONE_DATA="$data" QUORB_E2E_OUTPUT="$out/e2e" "$e2e_test" \
  --gtest_filter='EndToEnd.PhonePlaysAWholeRoundByTouch:PhonePage.*' > "$out/phone.log" 2>&1
status=$?
awk '/^\[ +(RUN|OK|FAILED|SKIPPED) +\]/' "$out/phone.log"
if [ "$status" -ne 0 ] || awk '/^\[  SKIPPED \]/ { found = 1 } END { exit !found }' "$out/phone.log"; then
  tail -n 40 "$out/phone.log"
  fail "the phone's round or the page's fit; see $out/phone.log and $out/e2e"
fi
echo "web page on phones and tablets: ok"
