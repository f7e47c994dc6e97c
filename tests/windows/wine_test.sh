#!/usr/bin/env bash
# wine_test.sh -- the Windows package: scripts/windows.sh writes the zip and the installer (its
# libraries come from its cache), the same bytes when built again in another folder; the zip
# holds what a player needs, the program imports only Windows' own DLLs and the shipped ones,
# and its resources hold the icon, version and manifest. Then, under Wine on
# a 24-bit X screen, the program from the unpacked zip starts to its menu and keeps the player's
# table in %APPDATA%\Quorbilatrixon (made from the shipped one); the end-to-end robot plays a
# whole round through it, and the row lands in that table byte for byte; a damaged table shows
# as on Linux, and a missing data file stops the program with the Linux program's message, in a
# message box too. Last, the installer's cases (installer_cases.sh) in a prefix of their own.
# Screenshots of the menu, the round and the table go to OUTPUT_FOLDER.
#
# Usage: wine_test.sh E2E_TEST XDRIVE [BUILD_FOLDER [OUTPUT_FOLDER]]
#   E2E_TEST       the end-to-end robot's test program of a native build (tests/e2e)
#   XDRIVE         the window's driver of a native build (tests/driver), which drives the other cases
#   BUILD_FOLDER   where scripts/windows.sh builds (default: build-windows at the top of the tree)
#   OUTPUT_FOLDER  pictures and logs (default: BUILD_FOLDER/test-output)
# Needs an X server at depth 24 in DISPLAY (tests/driver/with_xvfb.sh with XVFB_SCREEN=1024x768x24)
# and Debian's wine, ImageMagick (compare) and icoutils; run as root or with sudo the first time,
# when windows.sh installs packages.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(cd "$here/../.." && pwd)
usage="usage: wine_test.sh E2E_TEST XDRIVE [BUILD_FOLDER [OUTPUT_FOLDER]]"
e2e_test=${1:?$usage}
xdrive=${2:?$usage}
build=${3:-$top/build-windows}
out=${4:-$build/test-output}
host=x86_64-w64-mingw32
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
stop() { echo "FAIL: $*"; exit 1; }

for tool in wine wineboot wineserver xdpyinfo compare unzip wrestool icotool; do
  command -v "$tool" > /dev/null ||
    stop "no $tool (Debian packages wine, x11-utils, imagemagick, unzip, icoutils)"
done
[ -x "$xdrive" ] || stop "no $xdrive"
mkdir -p "$out"
rm -rf "$out"/*.png "$out"/*.stderr "$out/e2e"

# ---- the zip

bash "$top/scripts/windows.sh" "$build" > "$out/windows_build.log" 2>&1 ||
  stop "scripts/windows.sh: $(tail -n 1 "$out/windows_build.log"); see $out/windows_build.log"
version=$(bash "$top/scripts/version.sh")
name=quorbilatrixon-$version-windows-x64
zip=$build/$name.zip
[ -f "$zip" ] || stop "no $zip"

# What a player unpacks, in the zip's order; the data files as the asset tool writes them.
expected_entries=$(cat <<LIST
$name/
$name/Data/
$(cd "$build/native/Data" && find . -mindepth 1 \( -type d -printf "$name/Data/%P/\n" \) -o \( -type f -printf "$name/Data/%P\n" \) | LC_ALL=C sort)
$name/README.txt
$name/SDL.dll
$name/SDL_mixer.dll
$name/libmikmod-3.dll
$name/licences/
$name/licences/DejaVu-fonts.txt
$name/licences/Quorbilatrixon.txt
$name/licences/README.txt
$name/licences/SDL.txt
$name/licences/SDL_mixer.txt
$name/licences/libmikmod.txt
$name/quorbilatrixon.exe
LIST
)
expected_entries=$(echo "$expected_entries" | LC_ALL=C sort)
entries=$(unzip -Z1 "$zip")
[ "$entries" = "$expected_entries" ] ||
  fail "zip entries: $(diff <(echo "$expected_entries") <(echo "$entries") | grep '^[<>]' | tr '\n' ' ')"

work=$(mktemp -d)
# Both prefixes' servers stopped (the zip's cases and the installer's) before their folders go.
trap 'for prefix in "$work/wine" "$work/wine-setup"; do WINEPREFIX=$prefix wineserver -k 2>/dev/null; done
      rm -rf "$work"' EXIT

# Built again in another folder (the libraries from the same cache), the zip has the same bytes.
bash "$top/scripts/windows.sh" "$work/again" > "$out/windows_build_again.log" 2>&1 ||
  stop "scripts/windows.sh in a second folder: $(tail -n 1 "$out/windows_build_again.log"); see $out/windows_build_again.log"
cmp -s "$zip" "$work/again/$name.zip" || fail "a build in another folder wrote another zip"
cmp -s "$build/$name-setup.exe" "$work/again/$name-setup.exe" ||
  fail "a build in another folder wrote another installer"
# Unpacked into a folder whose name the ANSI code page cannot spell, as a player's may be.
unpacked="$work/Spiele 東京"
unzip -q "$zip" -d "$unpacked" || stop "unzip"
game_dir=$unpacked/$name
touch "$work/unpacked_at"
cmp -s "$game_dir/Data/scores.dat" "$build/native/Data/scores.dat" || fail "the zip's scores.dat is not the asset tool's"

# Imports: Windows' own DLLs and the shipped ones, nothing of the compiler's runtime (libgcc,
# libstdc++, winpthread), which would have to be shipped too; the program takes SDL and
# SDL_mixer from the DLLs beside it, so that a player can replace them.
system_dlls=" KERNEL32.dll USER32.dll GDI32.dll ADVAPI32.dll SHELL32.dll WINMM.dll msvcrt.dll "
shipped_dlls=" SDL.dll SDL_mixer.dll libmikmod-3.dll "
imports_of() { "$host-objdump" -p "$1" | sed -n 's/^\s*DLL Name: //p'; }
for binary in quorbilatrixon.exe SDL.dll SDL_mixer.dll libmikmod-3.dll; do
  for dll in $(imports_of "$game_dir/$binary"); do
    case "$system_dlls$shipped_dlls" in
      *" $dll "*) ;;
      *) fail "$binary imports $dll, neither Windows' own nor shipped" ;;
    esac
  done
done
exe_imports=" $(imports_of "$game_dir/quorbilatrixon.exe" | tr '\n' ' ') "
for dll in SDL.dll SDL_mixer.dll; do
  case "$exe_imports" in *" $dll "*) ;; *) fail "quorbilatrixon.exe does not import $dll" ;; esac
done

# The program's resources, read back from its file: the icon the asset tool drew, in its five
# sizes (wrestool's copy of it ends in the resource's padding), the version information from the
# changelog's version and LICENSE's copyright line, and the manifest as written.
exe=$game_dir/quorbilatrixon.exe
drawn_icon=$build/native/icons/quorbilatrixon.ico
wrestool -x --type=14 "$exe" > "$work/resource.ico" 2> /dev/null
cmp -s -n "$(stat -c %s "$drawn_icon")" "$work/resource.ico" "$drawn_icon" ||
  fail "resources: the icon is not the asset tool's"
icon_sizes=$(icotool -l "$work/resource.ico" | sed -n 's/.*--width=\([0-9]*\) --height=\([0-9]*\) --bit-depth=\([0-9]*\).*/\1x\2x\3/p' | tr '\n' ' ')
[ "$icon_sizes" = "16x16x32 24x24x32 32x32x32 48x48x32 256x256x32 " ] ||
  fail "resources: the icon's sizes are $icon_sizes"
# Its images against the desktop icons, drawn by the same routine and written as PNG by cairo:
# each size that has one, pixel for pixel and upright (the bitmaps' rows are stored bottom up).
for size in 16 32 48 256; do
  icotool -x -w "$size" -h "$size" -o "$work/icon_$size.png" "$work/resource.ico" 2> /dev/null
  [ "$(compare -metric AE "$work/icon_$size.png" "$build/native/icons/hicolor/${size}x$size/apps/quorbilatrixon.png" null: 2>&1)" = 0 ] ||
    fail "resources: the icon's $size-pixel image is not the desktop icon of that size"
done
wrestool -x --raw --type=24 "$exe" > "$work/manifest.xml"
cmp -s "$work/manifest.xml" "$top/packaging/windows/quorbilatrixon.exe.manifest" ||
  fail "resources: the manifest is not packaging/windows/quorbilatrixon.exe.manifest"
# The version's strings, each key followed by its value; and the numbers of its fixed part (after
# its signature 0xFEEF04BD), which Properties shows as the file version.
wrestool -x --raw --type=16 "$exe" > "$work/version.res"
version_strings=$(strings -e l "$work/version.res" |
  awk 'prev ~ /^(CompanyName|FileDescription|FileVersion|InternalName|OriginalFilename|ProductName|ProductVersion|LegalCopyright|Comments)$/ { print prev "=" $0 } { prev = $0 }')
expected_strings="CompanyName=the Quorbilatrixon developers
FileDescription=Quorbilatrixon
FileVersion=$version
InternalName=quorbilatrixon
OriginalFilename=quorbilatrixon.exe
ProductName=Quorbilatrixon
ProductVersion=$version
LegalCopyright=$(awk '/^Copyright / && !found { print; found = 1 }' "$top/LICENSE")
Comments=A pairs-matching game. Free software under the Expat (MIT) licence."
[ "$version_strings" = "$expected_strings" ] ||
  fail "resources: version strings: $(diff <(echo "$expected_strings") <(echo "$version_strings") | grep '^[<>]' | tr '\n' ' ')"
fixed_version=$(od -An -v -tu1 "$work/version.res" | awk '
  { for (i = 1; i <= NF; i++) b[n++] = $i }
  function u16(p) { return b[p] + 256 * b[p + 1] }
  END { for (p = 0; p + 16 <= n; p += 4) if (b[p] == 189 && b[p + 1] == 4 && b[p + 2] == 239 && b[p + 3] == 254) {
          print u16(p + 10) "." u16(p + 8) "." u16(p + 14) "." u16(p + 12); exit } }')
[ "$fixed_version" = "$(echo "$version.0.0.0" | cut -d. -f1-4)" ] ||
  fail "resources: the fixed file version is $fixed_version"
# The translation names the string block in which Windows' readers look the strings up: US
# English (0409) in Unicode (04B0), the block's own name. Its 4 bytes follow the key "Translation"
# and its padding to 4 bytes: the language, then the code page, each 16 bits, low byte first.
hex=$(od -An -v -tx1 "$work/version.res" | tr -d ' \n')
after=${hex#*$(printf 'Translation\0' | iconv -f ASCII -t UTF-16LE | od -An -tx1 | tr -d ' \n')}
value_at=$(( ((${#hex} - ${#after}) / 2 + 3) / 4 * 8 ))
translation=${hex:value_at + 2:2}${hex:value_at:2}${hex:value_at + 6:2}${hex:value_at + 4:2}
translation=${translation^^}
block=$(strings -e l "$work/version.res" | awk 'prev == "StringFileInfo" { print } { prev = $0 }')
[ "$translation" = 040904B0 ] && [ "${block^^}" = "$translation" ] ||
  fail "resources: the version's translation is ${translation:-missing} over the string block ${block:-(none)}, not 040904B0 (US English, Unicode) over a block of that name"

# ---- under Wine

[ "$(xdpyinfo 2>/dev/null | sed -n 's/^\s*depth of root window:\s*\([0-9]*\).*/\1/p')" = 24 ] ||
  stop "DISPLAY is not a 24-bit X screen (Wine's 16-bit window path shows wrong colours)"
# No Gecko or Mono, and no menu builder: it would copy every shortcut into the desktop's menus.
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" \
  SDL_AUDIODRIVER=dummy
wineboot -i > "$out/wineboot.log" 2>&1 || stop "wineboot; see $out/wineboot.log"
app_data=$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming
[ -d "$app_data" ] || stop "no $app_data in the new Wine prefix"
user_dir=$app_data/Quorbilatrixon
user_table=$user_dir/scores.dat
shipped_table=$game_dir/Data/scores.dat

started=$'System init Ok.\n   Entering game...\n'
clean_end=$started$'\nThanks for Playing'

# The steps of a case, through xdrive: each waits for what the window shows, read with the
# game's own pictures and fonts from the unpacked zip; the picture at a failure is kept.
drive() { "$xdrive" data "$game_dir/Data" evidence "$out/${case_name}_failed.png" "$@"; }
SCORES=3 EXIT=4
# The table's right press, held until the menu shows, then EXIT until the window has gone.
leave_table_and_quit=(press 320 450 3 menu 60 choose $EXIT 60 gone 60)

# Runs PROGRAM under Wine while STEPS (a function) drives it; the case fails when a step fails or
# the exit status or standard error differ from the expected.
# run_case NAME PROGRAM STATUS STDERR STEPS [FOLDER]
run_case() {
  case_name=$1
  local program=$2 want_status=$3 want_err=$4 steps=$5
  local err=$out/$case_name.stderr
  # Started from another folder unless FOLDER is given: the program finds its data from its
  # own place.
  (cd "${6:-$work}" && exec wine "$program" 2> "$err") &
  local pid=$!
  "$steps" || { fail "$case_name: driving the window"; wineserver -k; }
  wait "$pid"
  local status=$?
  [ "$status" -eq "$want_status" ] || fail "$case_name: exit status $status, not $want_status"
  local got
  got=$(tr -d '\r' < "$err")
  [ "$got" = "$want_err" ] || fail "$case_name: standard error was: $got"
}

# 1. First start: the menu, then SCORES makes the player's table from the shipped one.
first_start() {
  drive menu 120 shot "$out/menu.png" choose $SCORES 60 table 60 shot "$out/table_first.png" \
    "${leave_table_and_quit[@]}"
}
run_case first_start "$game_dir/quorbilatrixon.exe" 0 "$clean_end" first_start
cmp -s "$user_table" "$shipped_table" || fail "first start: %APPDATA% table is not a copy of the shipped one"

# 2. The end-to-end robot plays a whole round through its own copy of the unpacked folder,
#    reading the picture off the window: the row lands in the player's table byte for byte, and
#    the copy's own table stays as shipped.
QUORB_WINE_PROGRAM="$game_dir/quorbilatrixon.exe" QUORB_WINE_SCORES="$user_table" \
  QUORB_E2E_OUTPUT="$out/e2e" "$e2e_test" --gtest_filter=EndToEnd.WindowsProgramPlaysAWholeRound \
  > "$out/round.log" 2>&1
grep -q '^\[       OK \] EndToEnd.WindowsProgramPlaysAWholeRound' "$out/round.log" || {
  tail -n 30 "$out/round.log"
  fail "round: the robot's whole round; see $out/round.log and $out/e2e"
}

# 3. A damaged table (one whole row and a few bytes): the table shows, the file stays as it is.
damaged_table() {
  drive menu 120 choose $SCORES 60 table 60 shot "$out/table_damaged.png" "${leave_table_and_quit[@]}"
}
printf 'DAMAGED   \x00\x3c\x00\x01\x2cXY' > "$user_table"
damaged_sum=$(sha256sum < "$user_table")
run_case damaged_table "$game_dir/quorbilatrixon.exe" 0 "$clean_end" damaged_table
[ "$(sha256sum < "$user_table")" = "$damaged_sum" ] || fail "damaged table: the file was changed"

# 4. The manifest makes UTF-8 the ANSI code page where Windows grants it (Wine does), which
#    spells the folder's name. A Windows before 10 1903 ignores it: there the program keeps the
#    system's code page, as it does without its resources, and finds its data by short names.
ansi_dir="$work/Spiele 東京 ANSI"
cp -r "$game_dir" "$ansi_dir"
"$host-objcopy" --remove-section=.rsrc "$game_dir/quorbilatrixon.exe" "$ansi_dir/quorbilatrixon.exe"
ansi_code_page() { drive menu 120 choose $EXIT 60 gone 60; }
run_case ansi_code_page "$ansi_dir/quorbilatrixon.exe" 0 "$clean_end" ansi_code_page

# 5. A missing picture: the message on standard error and in a message box, which the player
#    closes; the same status as on Linux.
missing_file() { drive box 120 "$out/missing_file_box.png"; }
cp -r "$game_dir" "$work/broken"
rm "$work/broken/Data/gfx/menuback.T8"
run_case missing_file "$work/broken/quorbilatrixon.exe" 1 "${started}can't read from file " missing_file

# The game never writes into its own folder: the table is the player's, in %APPDATA%.
written=$(find "$game_dir" -newer "$work/unpacked_at")
[ -z "$written" ] || fail "written into the game's folder: $written"

# ---- the installer

. "$here/installer_cases.sh"

[ "$failures" -eq 0 ] || { echo "$failures checks failed"; exit 1; }
echo "windows package under wine: ok"
