#!/usr/bin/env bash
# web_app.sh -- the web page as an app: installable, and playable offline after one visit, checked
# in Chromium through its DevTools protocol by web_app_check (tests/web/web_app_check.cpp) on the
# site as scripts/web.sh builds it from a clean clone of the last commit. The site is the web page
# test's when that test built the same commit (ctest runs it first); else it is built here. A
# copy of it with page.css changed and the worker written again by scripts/web_worker.sh stands
# for the next build.
#
# Usage: web_app.sh WEB_APP_CHECK SOURCE_DIR OUTPUT_DIR WEB_PAGE_TEST_OUTPUT_DIR
# Needs no X server: the browser runs headless.
set -u
check=${1:?usage: web_app.sh WEB_APP_CHECK SOURCE_DIR OUTPUT_DIR WEB_PAGE_TEST_OUTPUT_DIR}
shared=${4:?usage: web_app.sh WEB_APP_CHECK SOURCE_DIR OUTPUT_DIR WEB_PAGE_TEST_OUTPUT_DIR}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=shared_site.sh
. "$here/shared_site.sh" "$2" "$3" "$shared"

# The next build: one file changed, and so the worker's list and its cache's name. The server
# answers a browser that asks whether a file changed since it fetched it by the file's time to
# the second: the first build's files are dated long before the next one's.
find "$out/site" -exec touch -d 2000-01-01T00:00:00Z {} +
cp -r "$out/site" "$out/next-site"
printf '/* the next build */\n' >> "$out/next-site/page.css"
bash "$tree/scripts/web_worker.sh" "$tree/web/service-worker.js" "$out/next-site" > /dev/null ||
  fail "scripts/web_worker.sh on the next build"

"$check" "$out/site" "$out/next-site" "$data" "$out" > "$out/check.log" 2>&1
status=$?
cat "$out/check.log"
[ "$status" -eq 0 ] || fail "the web app's checks; see $out/check.log, $out/browser.log and the server logs"
echo "web app in chromium: ok"
