#!/usr/bin/env bash
# play_installed_test.sh -- the game installed from its package, played in a real window by two
# players: root, and the unprivileged user nobody. Each plays a short round, enters a name and
# leaves. The installed table stays as it was, and each result lands in that player's own data
# folder: root's under HOME/.local/share, nobody's under XDG_DATA_HOME.
#
# The installed scores.dat is read-only (the package installs it so) and the test also takes the
# write bits off the whole data folder. Root could still write there, as root ignores mode bits;
# the game itself treats a file without write bits as not writable, for root too, so that root
# gets a table of its own. Nobody cannot write there at all: the ordinary player's case.
#
# Usage: play_installed_test.sh INSTALLED_ROOT XDRIVE OUTPUT_DIR   (run under with_xvfb.sh)
set -u
installed=$1 xdrive=$2 out=$3
rm -rf "$out"
mkdir -p "$out"
fail() { echo "FAIL: $*"; exit 1; }

[ -x "$installed/usr/games/quorbilatrixon" ] || fail "no installed game in $installed (run install_package_test first)"

# A folder every user can read, holding a copy of the installed tree and the players' homes.
work=$(mktemp -d "${TMPDIR:-/tmp}/quorb-installed-XXXXXX")
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
chmod 755 "$work"
cp -a "$installed/usr" "$work/usr"
game=$work/usr/games/quorbilatrixon
data=$work/usr/share/games/quorbilatrixon/Data

# An installed table that any result beats: ten rows of 0 points in 65535 seconds.
chmod u+w "$data/scores.dat"
for _ in $(seq 10); do printf 'NOBODY    \377\377\000\000\000'; done >"$data/scores.dat"
chmod -R a-w "$data"
cp "$data/scores.dat" "$out/installed_table"

expected=$'System init Ok.\n   Entering game...\n\nThanks for Playing'

# play PLAYER NAME ENV...: starts the game as PLAYER with the given environment, clicks PLAY,
# turns two chips, ends the round with Escape, types NAME, sees the table, right-clicks back to
# the menu and clicks EXIT.
play() {
  local player=$1 name=$2
  shift 2
  local as=()
  [ "$player" = root ] || as=(setpriv --reuid="$player" --regid="$(id -g "$player")" --clear-groups)
  "${as[@]}" env -u XDG_DATA_HOME "$@" SDL_AUDIODRIVER=dummy "$game" 2>"$out/$player.stderr" &
  local pid=$!
  # Each step waits on what the window shows; the name is typed a letter at a time, each one
  # seen in the box before the next.
  "$xdrive" data "$data" evidence "$out/$player-failed.png" wait 30 menu 30 choose 1 30 board 30 \
    chip 0 0 face 0 0 30 chip 1 1 turn 0 0 1 1 30 key Escape name "$name" 30 table 30 \
    shot "$out/$player-table.png" click 330 240 3 menu 30 choose 4 30 gone 30 ||
    { kill "$pid" 2>/dev/null; fail "$player: driving the window"; }
  wait "$pid"
  local status=$?
  [ "$status" -eq 0 ] || fail "$player: exit status $status: $(cat "$out/$player.stderr")"
  [ "$(cat "$out/$player.stderr")" = "$expected" ] || fail "$player: standard error was: $(cat "$out/$player.stderr")"
}

# first_name FILE: the ten name bytes of row 0, spaces kept.
first_name() { head -c 10 "$1"; }

# Player 1, root, with no XDG_DATA_HOME: the table goes to HOME/.local/share.
play root ROOT HOME="$work/root-home"
root_table=$work/root-home/.local/share/quorbilatrixon/scores.dat
[ -f "$root_table" ] || fail "root's result is not in $root_table"
[ "$(first_name "$root_table")" = "ROOT      " ] || fail "root's table starts with '$(first_name "$root_table")'"
[ "$(stat -c %s "$root_table")" = 150 ] || fail "root's table is $(stat -c %s "$root_table") bytes"
# Below the new row, the installed rows moved down by one.
cmp -s <(tail -c +16 "$root_table") <(head -c 135 "$out/installed_table") || fail "root's table lost the installed rows"

# Player 2, nobody, with XDG_DATA_HOME set: a folder of their own, made by the game.
mkdir -p "$work/nobody"
chown nobody "$work/nobody"
play nobody ANN HOME="$work/nobody/home" XDG_DATA_HOME="$work/nobody/data"
ann_table=$work/nobody/data/quorbilatrixon/scores.dat
[ -f "$ann_table" ] || fail "nobody's result is not in $ann_table"
[ "$(stat -c %U "$ann_table")" = nobody ] || fail "nobody's table belongs to $(stat -c %U "$ann_table")"
[ "$(first_name "$ann_table")" = "ANN       " ] || fail "nobody's table starts with '$(first_name "$ann_table")'"
[ ! -e "$work/nobody/home/.local" ] || fail "with XDG_DATA_HOME set, the game wrote under HOME"

# Two players, two tables; the installed one untouched.
[ "$(first_name "$root_table")" = "ROOT      " ] || fail "nobody's game changed root's table"
grep -q ANN "$root_table" && fail "nobody's result is in root's table"
cmp -s "$data/scores.dat" "$out/installed_table" || fail "the installed table was changed"
echo "installed game: scores saved in each player's own folder: ok"
