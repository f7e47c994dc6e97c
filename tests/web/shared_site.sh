# shared_site.sh -- the start the web tests share that take the site as built, not build it twice
# themselves (web_app.sh, phone_test.sh): sourced as
#   . shared_site.sh SOURCE_DIR OUTPUT_DIR SHARED
# it sources clone_test_lib.sh for SOURCE_DIR and OUTPUT_DIR, wants Chromium and python3, and
# runs site_of_commit SHARED. site_of_commit SHARED copies the web page test's site from its
# output folder SHARED when that test built the commit this test is for and finished (the zip is
# written last), else builds it here from a clean clone of the last commit; either way the copy
# is OUTPUT_DIR/site. Sets tree (the clone the site was built from) and data (the native build's
# Data).
# shellcheck source=../install/clone_test_lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/../install/clone_test_lib.sh" "$1" "$2"
command -v chromium > /dev/null || fail "no chromium (Debian package chromium)"
command -v python3 > /dev/null || fail "no python3"

site_of_commit() {
  local shared=$1 head
  head=$(git -C "$src" rev-parse HEAD)
  if [ "$(git -C "$shared/clone" rev-parse HEAD 2>/dev/null)" = "$head" ] &&
     [ -f "$shared/build/site/service-worker.js" ] &&
     [ "$(find "$shared/build" -maxdepth 1 -name 'quorbilatrixon-*-web.zip' | wc -l)" = 1 ]; then
    tree=$shared/clone
    cp -r "$shared/build/site" "$out/site" || fail "could not copy the web page test's site"
    data=$shared/build/native/Data
    echo "the site of the web page test's build of $head"
  else
    clone_into "$out/clone"
    tree=$out/clone
    bash "$tree/scripts/web.sh" "$out/build" > "$out/web_build.log" 2>&1 ||
      fail "scripts/web.sh: $(tail -n 1 "$out/web_build.log"); see $out/web_build.log"
    cp -r "$out/build/site" "$out/site" || fail "no site in $out/build"
    data=$out/build/native/Data
    echo "the site built here from $head"
  fi
}

site_of_commit "$3"
