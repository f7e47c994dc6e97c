#!/usr/bin/env bash
# player_build_test.sh -- the player's path: play.sh with no display stops at once with one
# line, and on a machine that has only what the player's set-up installs (every file of the
# test toolchain hidden) play.sh configures, builds and starts the game to its menu.
# Usage: player_build_test.sh SOURCE_DIR OUTPUT_DIR
source "$(dirname "$0")/clone_test_lib.sh"
tree=$out/quorbilatrixon
clone_into "$tree"

# --- No display: one line, a failure status, nothing installed, built or started ------------
start=$(date +%s)
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER bash "$tree/scripts/play.sh" \
  >"$out/no-display.stdout" 2>"$out/no-display.stderr"
status=$?
[ "$status" -ne 0 ] || fail "play.sh without a display ended with status 0"
[ "$(wc -l <"$out/no-display.stderr")" -eq 1 ] && grep -qi display "$out/no-display.stderr" ||
  fail "play.sh without a display said: $(cat "$out/no-display.stderr")"
[ ! -s "$out/no-display.stdout" ] || fail "play.sh without a display printed: $(cat "$out/no-display.stdout")"
[ ! -e "$tree/build" ] || fail "play.sh without a display configured a build"
[ $(( $(date +%s) - start )) -le 5 ] || fail "play.sh without a display took $(( $(date +%s) - start )) s"
echo "no display: $(cat "$out/no-display.stderr")"

# --- The player's packages and the test toolchain ------------------------------------------
mapfile -t play < <(bash "$tree/scripts/setup.sh" play --list)
mapfile -t test < <(bash "$tree/scripts/setup.sh" test --list)
# closure PACKAGE...: the installed packages these need, themselves included ("x:any" is x).
closure() {
  local seeds=("$@") previous="" current
  while :; do
    current=$(apt-cache depends --recurse --installed --no-recommends --no-suggests --no-conflicts \
                --no-breaks --no-replaces --no-enhances "${seeds[@]}" |
              sed -n 's/^\([a-z0-9][^ :]*\).*/\1/p; s/^ *[A-Za-z]*: <\([^:>]*\):any>$/\1/p' | sort -u)
    [ "$current" = "$previous" ] && break
    previous=$current
    mapfile -t seeds <<<"$current"
  done
  echo "$current"
}
# What any Debian machine has, and the player's packages with all they depend on.
mapfile -t base < <(dpkg-query -W -f='${Package} ${Essential} ${Priority}\n' |
                    awk '$2 == "yes" || $3 == "required" { print $1 }')
closure "${play[@]}" "${base[@]}" >"$out/player-packages.txt"
closure "${test[@]}" | comm -23 - "$out/player-packages.txt" >"$out/test-only-packages.txt"
for tool in googletest libgtest-dev libbenchmark-dev xvfb clang lintian; do
  grep -qx "$tool" "$out/player-packages.txt" && fail "the player's set-up brings in $tool"
  grep -qx "$tool" "$out/test-only-packages.txt" || fail "$tool is not among the test-only packages"
done
echo "the player's set-up: ${#play[@]} packages, $(wc -l <"$out/player-packages.txt") with what they need; $(wc -l <"$out/test-only-packages.txt") packages only for tests"

# --- A machine without them ----------------------------------------------------------------
# Every file of a test-only package gets a whiteout in a layer laid over /usr inside a mount
# namespace of this test alone: there it does not exist. /bin, /sbin and /lib are /usr's.
hide=$out/hidden-usr
python3 - "$hide" "$out/test-only-packages.txt" <<'PY' || fail "could not lay out the hidden files"
import glob, os, sys
hide, packages = sys.argv[1], open(sys.argv[2]).read().split()
paths = set()
for pkg in packages:
    for listing in glob.glob(f"/var/lib/dpkg/info/{pkg}.list") + glob.glob(f"/var/lib/dpkg/info/{pkg}:*.list"):
        for line in open(listing, encoding="utf-8", errors="surrogateescape"):
            path = line.rstrip("\n")
            for top in ("/bin/", "/sbin/", "/lib/", "/lib32/", "/lib64/", "/libx32/"):
                if path.startswith(top):
                    path = "/usr" + path
            if path.startswith("/usr/"):
                paths.add(path[len("/usr/"):])
for path in sorted(paths):
    real = "/usr/" + path
    # Only what is there and is no folder: a folder is shared with other packages.
    if not os.path.islink(real) and (not os.path.exists(real) or os.path.isdir(real)):
        continue
    os.makedirs(os.path.join(hide, os.path.dirname(path)), exist_ok=True)
    os.mknod(os.path.join(hide, path), 0o600 | 0o020000, os.makedev(0, 0))
PY
echo "hidden: $(find "$hide" -type c | wc -l) files of the test-only packages"

# Inside: show the hiding works, then the player's command, headless, to the menu and out.
cat >"$out/inside.sh" <<'INSIDE'
set -u
tree=$1 out=$2 lib=$3
for gone in /usr/include/gtest/gtest.h /usr/include/benchmark/benchmark.h /usr/bin/Xvfb /usr/bin/lintian; do
  [ ! -e "$gone" ] || { echo "FAIL: $gone is still there"; exit 1; }
done
export HOME=$out/home SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
unset XDG_DATA_HOME
mkdir -p "$HOME"
bash "$tree/scripts/play.sh" >"$out/play.stdout" 2>"$out/play.stderr" &
# Building takes a while before the menu shows.
source "$lib"
status=0
stop_at_menu $! "$out/play.stderr" 600 || status=$?
[ "$status" -ne 125 ] || { echo "FAIL: play.sh ended before the menu"; tail -30 "$out/play.stdout" "$out/play.stderr"; exit 1; }
[ "$status" -eq 0 ] || { echo "FAIL: the game ended with status $status"; tail -30 "$out/play.stderr"; exit 1; }
INSIDE
unshare -m sh -c 'mount -t overlay overlay -o "lowerdir=$1:/usr" /usr && exec bash "$2" "$3" "$4" "$5"' \
  sh "$hide" "$out/inside.sh" "$tree" "$out" "$(cd "$(dirname "$0")" && pwd)/menu_and_out.sh" || fail "the player's path failed without the test toolchain"

expected=$'System init Ok.\n   Entering game...\n\nThanks for Playing'
[ "$(cat "$out/play.stderr")" = "$expected" ] || fail "the game's standard error was: $(cat "$out/play.stderr")"
grep -q "BUILD_TESTING" "$tree/build/CMakeCache.txt" && grep -qx "BUILD_TESTING:BOOL=OFF" "$tree/build/CMakeCache.txt" ||
  fail "the player's build did not turn the tests off"
if grep -iE '^(GTest|benchmark|OPENMPT)[A-Za-z_]*:' "$tree/build/CMakeCache.txt"; then
  fail "the player's build looked for the test toolchain"
fi
echo "player's path without the test toolchain: built and ran to the menu and out"
