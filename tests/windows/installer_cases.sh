# installer_cases.sh -- the Windows installer's cases, read into wine_test.sh after the zip's
# (with its variables and helpers: build, out, work, name, game_dir, fail, stop, drive, run_case).
# In a fresh Wine prefix: the silent install puts the zip's folder, file for file, with an
# uninstaller into the player's own programs folder, makes the Start-menu, full-screen and desktop
# shortcuts (their target, arguments, working folder and icon read back) and the entry in the
# list of installed programs; the program started as its shortcut says shows the menu, pixel for
# pixel as the zip's did, and makes the player's table; installing again over it keeps that
# table; the silent uninstall takes away every file, shortcut and the entry, and keeps the table.

setup=$build/$name-setup.exe
[ -f "$setup" ] || stop "no $setup"
echo "installer: $setup, $(stat -c %s "$setup") bytes"

# Wine links the prefix's Desktop and Documents to $HOME: a home of the test's own keeps the
# desktop shortcut out of the real one.
export WINEPREFIX=$work/wine-setup HOME=$work/home
mkdir -p "$HOME"
wineboot -i > "$out/wineboot_setup.log" 2>&1 || stop "wineboot for the installer; see $out/wineboot_setup.log"
profile=$WINEPREFIX/drive_c/users/$(id -un)
installed=$profile/AppData/Local/Programs/Quorbilatrixon
installed_win='C:\users\'"$(id -un)"'\AppData\Local\Programs\Quorbilatrixon'
setup_table=$profile/AppData/Roaming/Quorbilatrixon/scores.dat
start_menu=$profile/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorbilatrixon'

# Each shortcut and the arguments it passes.
shortcuts="$start_menu/Quorbilatrixon.lnk|
$start_menu/Quorbilatrixon (full screen).lnk|-f
$profile/Desktop/Quorbilatrixon.lnk|"

# Wine gives its programs administrator rights, with which the installer would install for all
# users: /CurrentUser installs as it does for a player without them.
silent_install() {
  wine "$setup" /S /CurrentUser
  local status=$?
  wineserver -w
  [ "$status" -eq 0 ] || fail "$1: the installer's exit status $status"
}

# The installed folder: the zip's, file for file, and the uninstaller.
check_installed() {
  diff -r -x uninstall.exe "$game_dir" "$installed" > "$out/installed_$1.diff" ||
    fail "$1: the installed folder is not the zip's; see $out/installed_$1.diff"
  [ -f "$installed/uninstall.exe" ] || fail "$1: no uninstall.exe"
}

silent_install install
check_installed install
while IFS='|' read -r lnk arguments; do
  fields=$(bash "$here/lnk_fields.sh" "$lnk" 2>&1) || { fail "shortcut ${lnk##*/}: $fields"; continue; }
  expected="target=$installed_win\\quorbilatrixon.exe
name=
working_folder=$installed_win
arguments=$arguments
icon=$installed_win\\quorbilatrixon.exe"
  [ "$fields" = "$expected" ] || fail "shortcut ${lnk##*/}: $(echo "$fields" | tr '\n' ' ')"
done <<< "$shortcuts"

# The entry in the list of installed programs, its values as "name=value" lines.
entry=$(wine reg query "$uninstall_key" 2> /dev/null | tr -d '\r' |
  awk -F'    ' 'NF >= 4 { print $2 "=" $4 }' | LC_ALL=C sort)
expected_entry="DisplayIcon=$installed_win\\quorbilatrixon.exe,0
DisplayName=Quorbilatrixon
DisplayVersion=$version
InstallLocation=$installed_win
NoModify=0x1
NoRepair=0x1
Publisher=the Quorbilatrixon developers
QuietUninstallString=\"$installed_win\\uninstall.exe\" /S
UninstallString=\"$installed_win\\uninstall.exe\""
[ "$(echo "$entry" | grep -v '^EstimatedSize=')" = "$expected_entry" ] ||
  fail "uninstall entry: $(echo "$entry" | tr '\n' ' ')"
# The size in KiB, as Windows shows it: the folder's files within a few percent.
estimated=$(($(echo "$entry" | sed -n 's/^EstimatedSize=//p')))
actual=$(($(du -s -b "$installed" | cut -f1) / 1024))
[ $((estimated * 100)) -ge $((actual * 95)) ] && [ $((estimated * 100)) -le $((actual * 105)) ] ||
  fail "uninstall entry: EstimatedSize $estimated KiB for $actual KiB of files"

# The program as the Start-menu shortcut starts it, in its working folder: the menu as the zip's
# program showed it, then its table, which makes the player's table.
from_shortcut() {
  drive look menu 120 "$out/installed_menu.png" && drive choose $SCORES table 60 && leave_table_and_quit
}
shortcut=$(bash "$here/lnk_fields.sh" "$start_menu/Quorbilatrixon.lnk")
run_case from_shortcut "$(sed -n 's/^target=//p' <<< "$shortcut")" 0 "$clean_end" from_shortcut \
  "$(winepath -u "$(sed -n 's/^working_folder=//p' <<< "$shortcut")")"
[ "$(compare -metric AE "$out/menu.png" "$out/installed_menu.png" null: 2>&1)" = 0 ] ||
  fail "from_shortcut: the installed program's menu differs from the zip's"
[ -f "$setup_table" ] || fail "from_shortcut: no table in %APPDATA%"
table_sum=$(sha256sum < "$setup_table")

# The same version again over the installed one: the files as before, the table as it was.
silent_install reinstall
check_installed reinstall
[ "$(sha256sum < "$setup_table" 2> /dev/null)" = "$table_sum" ] || fail "reinstall: the player's table changed"

# The uninstaller returns before its copy of itself has removed the files: wineserver -w waits.
wine "$installed/uninstall.exe" /S
status=$?
wineserver -w
[ "$status" -eq 0 ] || fail "uninstall: exit status $status"
[ ! -e "$installed" ] || fail "uninstall: left behind: $(find "$installed" | tr '\n' ' ')"
while IFS='|' read -r lnk arguments; do
  [ ! -e "$lnk" ] || fail "uninstall: the shortcut ${lnk##*/} is still there"
done <<< "$shortcuts"
wine reg query "$uninstall_key" > /dev/null 2>&1 && fail "uninstall: the entry is still there"
[ "$(sha256sum < "$setup_table" 2> /dev/null)" = "$table_sum" ] || fail "uninstall: the player's table is gone or changed"
# With Wine's menu builder off, nothing reached the desktop's own menus.
[ ! -e "$HOME/.local/share/applications" ] || fail "Wine wrote desktop menu entries into $HOME"
