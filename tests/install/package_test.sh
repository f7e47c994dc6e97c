#!/usr/bin/env bash
# package_test.sh -- the Debian package: built with CPack, installed by dpkg into a scratch root,
# its control fields and files checked, and the installed program run headless to its menu and
# out again. Then the same program installed with `cmake --install` under another prefix, and
# started through a symlink from a third folder.
# Distributions' own checks run on it too: lintian at pedantic level, AppStream validation and
# lookup, desktop-file-validate and mandoc.
# Usage: package_test.sh BUILD_DIR OUTPUT_DIR   (OUTPUT_DIR/root is left for the play test)
set -u
build=$1 out=$2
rm -rf "$out"
mkdir -p "$out"
fail() { echo "FAIL: $*"; exit 1; }

# --- The package -------------------------------------------------------------------------
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out/pkg" >"$out/cpack.log" 2>&1 ||
  { cat "$out/cpack.log"; fail "cpack could not build the package"; }
debs=("$out"/pkg/quorbilatrixon_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one package, found: ${debs[*]}"
deb=${debs[0]}

field() { dpkg-deb -f "$deb" "$1"; }
app_id=org.quorbilatrixon.quorbilatrixon
[ "$(field Package)" = quorbilatrixon ] || fail "Package: $(field Package)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"
[ -n "$(field Maintainer)" ] && [ -n "$(field Version)" ] && [ -n "$(field Description)" ] ||
  fail "Maintainer, Version or Description missing"
depends=$(field Depends)
for lib in libsdl1.2debian libsdl-mixer1.2; do
  echo "$depends" | grep -Eq "(^|, )$lib( |,|$)" || fail "Depends does not name $lib: $depends"
done
# Every package named must be a real Debian package: the game runs here, so all are installed.
for name in $(echo "$depends" | tr ',|' '\n\n' | sed 's/(.*)//'); do
  dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q "install ok installed" ||
    fail "Depends names $name, which is no installed package"
done

# --- Lintian, at every level: each tag is fixed or overridden with its reason ---------------
lintian --pedantic --display-info --fail-on error,warning,info,pedantic "$deb" >"$out/lintian.log" 2>&1 ||
  { cat "$out/lintian.log"; fail "lintian fails the package"; }
if grep -E '^[EWIPX]: ' "$out/lintian.log"; then fail "lintian reports the tags above"; fi
echo "lintian --pedantic --display-info: no tags"

# --- Installed by dpkg into a scratch root -----------------------------------------------
root=$out/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
: >"$root/var/lib/dpkg/status"
# The scratch root's package database knows no SDL: its dependencies are the real system's.
dpkg --root="$root" --force-depends --force-not-root -i "$deb" >"$out/dpkg.log" 2>&1 ||
  { cat "$out/dpkg.log"; fail "dpkg could not install the package"; }
dpkg --root="$root" -s quorbilatrixon | grep -qx "Status: install ok installed" ||
  fail "dpkg does not list the package as installed"

# Only the game's own files, each where a Linux game keeps it.
while read -r path; do
  [ -d "$root$path" ] && continue
  case "$path" in
    /usr/games/quorbilatrixon | /usr/share/games/quorbilatrixon/Data/* | \
      /usr/share/applications/$app_id.desktop | /usr/share/metainfo/$app_id.metainfo.xml | \
      /usr/share/icons/hicolor/*/apps/quorbilatrixon.png | /usr/share/man/man6/quorbilatrixon.6.gz | \
      /usr/share/doc/quorbilatrixon/* | /usr/share/lintian/overrides/quorbilatrixon) ;;
    *) fail "the package holds $path" ;;
  esac
done < <(dpkg --root="$root" -L quorbilatrixon)
# And each file that Debian and the desktop look for is there.
doc=$root/usr/share/doc/quorbilatrixon
desktop=$root/usr/share/applications/$app_id.desktop
metainfo=$root/usr/share/metainfo/$app_id.metainfo.xml
man_page=$root/usr/share/man/man6/quorbilatrixon.6.gz
for file in "$doc/copyright" "$doc/changelog.gz" "$doc/README.md" "$desktop" "$metainfo" "$man_page" \
            "$root/usr/share/lintian/overrides/quorbilatrixon"; do
  [ -f "$file" ] || fail "the package lacks ${file#"$root"}"
done

game=$root/usr/games/quorbilatrixon
data=$root/usr/share/games/quorbilatrixon/Data
[ -x "$game" ] || fail "no program at usr/games/quorbilatrixon"
# Built with the hardening flags and stripped as a distribution would: position-independent,
# RELRO with immediate binding, fortified calls, no .comment or .note section.
elf_header=$(readelf -h "$game") elf_dynamic=$(readelf -d "$game") elf_sections=$(readelf -S -W "$game")
echo "$elf_header" | grep -q 'Type: *DYN' || fail "the program is not position-independent"
readelf -l "$game" | grep -q GNU_RELRO || fail "the program has no RELRO segment"
echo "$elf_dynamic" | grep -q 'BIND_NOW' || fail "the program does not bind at once"
readelf --dyn-syms -W "$game" | grep -q '__[a-z]*_chk' || fail "the program calls no fortified function"
if echo "$elf_sections" | grep -E ' \.comment | \.note '; then fail "the program keeps sections above"; fi
data_files() { (cd "$1" && find . -type f | sort); }
[ "$(data_files "$data")" = "$(data_files "$build/Data")" ] ||
  fail "the installed data files differ from the build's: $(diff <(data_files "$data") <(data_files "$build/Data"))"
[ "$(stat -c %a "$data/scores.dat")" = 444 ] || fail "scores.dat is not read-only: $(stat -c %a "$data/scores.dat")"
[ "$(stat -c %s "$data/scores.dat")" = 150 ] || fail "scores.dat is not 150 bytes"

desktop-file-validate "$desktop" || fail "the desktop entry is not valid"
grep -qx 'Exec=quorbilatrixon' "$desktop" && grep -qx 'Icon=quorbilatrixon' "$desktop" &&
  grep -q '^Categories=Game;' "$desktop" || fail "the desktop entry lacks Exec, Icon or Categories"

# A PNG's width and height: big-endian 32-bit numbers at bytes 16 and 20.
png_size() {
  local b
  read -r -a b < <(od -An -tu1 -j16 -N8 "$1")
  echo "$(( (b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3] ))x$(( (b[4] << 24) | (b[5] << 16) | (b[6] << 8) | b[7] ))"
}
for size in 16 32 48 64 128 256; do
  icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/quorbilatrixon.png
  [ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$icon is not a PNG"
  [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "$icon is $(png_size "$icon")"
done
gzip -t "$man_page" || fail "the manual page is not gzip"
mandoc -T lint -W all "$man_page" || fail "mandoc finds fault with the manual page"

# --- Copyright, changelog, players' README --------------------------------------------------
head -1 "$doc/copyright" |
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"
for licence in Expat bitstream-vera; do
  grep -qx "License: $licence" "$doc/copyright" ||
    fail "the copyright file does not give the $licence licence"
done
# gzip -9n: no file name and no time stored (flags byte 0, time bytes 0), so the bytes repeat.
[ "$(od -An -tx1 -j3 -N5 "$doc/changelog.gz" | tr -d ' \n')" = 0000000000 ] ||
  fail "changelog.gz keeps a name or a time"
changelog_version=$(zcat "$doc/changelog.gz" | dpkg-parsechangelog -l - -S Version)
[ "$changelog_version" = "$(field Version)" ] ||
  fail "the changelog's latest version $changelog_version is not the package's $(field Version)"
# Written for players: nothing of the source tree, and every link leads somewhere installed.
if grep -nE 'scripts/|ctest|cmake|build/|HACKING' "$doc/README.md"; then
  fail "the installed README speaks of the source tree"
fi
while read -r target; do
  case "$target" in
    http://* | https://* | mailto:*) ;;
    *) [ -e "$doc/$target" ] || fail "the installed README links to $target, which is not installed" ;;
  esac
done < <(grep -oE '\]\([^)]+\)' "$doc/README.md" | sed 's/^](//; s/)$//')

# --- The software centres' listing --------------------------------------------------------
appstreamcli validate --pedantic --no-net "$metainfo" >"$out/appstream.log" 2>&1 ||
  { cat "$out/appstream.log"; fail "appstreamcli rejects the metainfo"; }
if grep -E '^[EWIP]: ' "$out/appstream.log"; then fail "appstreamcli reports the issues above"; fi
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
  fail "the metainfo does not launch $app_id.desktop"
grep -q "<release version=\"$(field Version)\"" "$metainfo" ||
  fail "the metainfo has no release $(field Version)"
# What a software centre sees once the package is installed: the package's /usr laid over the
# system's in a mount namespace of this test alone, the catalogue built afresh in a scratch folder.
mkdir -p "$out/appstream-cache"
unshare -m sh -c 'mount -t overlay overlay -o "lowerdir=$1/usr:/usr" /usr &&
  appstreamcli search quorbilatrixon --no-cache --cachepath "$2"' sh "$root" "$out/appstream-cache" \
  >"$out/appstream-search.log" 2>&1 || true
grep -qx "Identifier: $app_id \[desktop-application\]" "$out/appstream-search.log" ||
  fail "appstreamcli search does not find the installed game: $(cat "$out/appstream-search.log")"
echo "lintian, AppStream, desktop entry, manual page, copyright, changelog: ok"

# --- Run headless to the menu and out ----------------------------------------------------
expected=$'System init Ok.\n   Entering game...\n\nThanks for Playing'

# The menu waits for input; the program is asked to quit there and ends through its normal
# shutdown.
source "$(dirname "$0")/menu_and_out.sh"
run_to_menu_and_out() {
  local program=$1 name=$2 home=$out/$2-home err=$out/$2.stderr
  mkdir -p "$home"
  env -u XDG_DATA_HOME HOME="$home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$program" 2>"$err" &
  local status=0
  stop_at_menu $! "$err" 30 || status=$?
  [ "$status" -ne 125 ] || fail "$name: did not reach its menu: $(cat "$err")"
  [ "$status" -eq 0 ] || fail "$name: exit status $status: $(cat "$err")"
  [ "$(cat "$err")" = "$expected" ] || fail "$name: standard error was: $(cat "$err")"
  [ -z "$(ls -A "$home")" ] || fail "$name: the menu alone wrote into the player's folder"
  echo "$name: to the menu and out: ok"
}

run_to_menu_and_out "$game" package

# Without the installed data the same program stops at its first picture: what it found above
# was the installed data directory, not some other one.
mv "$data" "$data.gone"
env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 20 "$game" 2>"$out/no-data.stderr"
status=$?
mv "$data.gone" "$data"
[ "$status" -ne 124 ] && grep -q "can't read from file" "$out/no-data.stderr" ||
  fail "without its data the program did not stop (status $status): $(cat "$out/no-data.stderr")"

# --- cmake --install under another prefix, and a symlink from elsewhere -----------------
prefix=$out/prefix
cmake --install "$build" --prefix "$prefix" >"$out/install.log" 2>&1 ||
  { cat "$out/install.log"; fail "cmake --install failed"; }
[ -d "$prefix/share/games/quorbilatrixon/Data" ] || fail "cmake --install put no data under share/games"
run_to_menu_and_out "$prefix/games/quorbilatrixon" prefix
mkdir -p "$out/elsewhere"
ln -s "$prefix/games/quorbilatrixon" "$out/elsewhere/quorb"
run_to_menu_and_out "$out/elsewhere/quorb" symlink

echo "package: ok"
