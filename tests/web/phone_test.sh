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
# shellcheck source=shared_site.sh
. "$here/shared_site.sh" "$2" "$3" "$shared"

QUORB_PHONE_SITE="$out/site" QUORB_PHONE_DATA="$data" QUORB_E2E_OUTPUT="$out/e2e" "$e2e_test" \
  --gtest_filter='EndToEnd.PhonePlaysAWholeRoundByTouch:PhonePage.*' > "$out/phone.log" 2>&1
status=$?
awk '/^\[ +(RUN|OK|FAILED|SKIPPED) +\]/' "$out/phone.log"
if [ "$status" -ne 0 ] || awk '/^\[  SKIPPED \]/ { found = 1 } END { exit !found }' "$out/phone.log"; then
  tail -n 40 "$out/phone.log"
  fail "the phone's round or the page's fit; see $out/phone.log and $out/e2e"
fi
echo "web page on phones and tablets: ok"
