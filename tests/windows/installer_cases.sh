# installer_cases.sh -- the Windows installer's cases, read into wine_test.sh after the zip's
# (with its variables and helpers: build, out, work, name, version, game_dir, fail, stop, drive,
# run_case). Its manifest has it run as the invoker, without administrator rights. In a fresh
# Wine prefix, for the user alone: the silent install puts the zip's folder, file for file, with
# an uninstaller into the player's own programs folder, makes the Start-menu, full-screen and
# desktop shortcuts (their target, arguments, working folder and icon read back) and the entry in
# the list of installed programs; the program started as its shortcut says shows the menu, pixel
# for pixel as the zip's did, and makes the player's table; installing again over it keeps that
# table; the silent uninstall takes away every file, shortcut and the entry, and keeps the table.
# Then the same install and uninstall for all users, as an administrator gets.

setup=$build/$name-setup.exe
[ -f "$setup" ] || stop "no $setup"
echo "installer: $setup, $(stat -c %s "$setup") bytes"
# It asks for no administrator rights, which Wine would grant without asking: the manifest that
# makensis wrote into it has Windows run it as the player who started it.
level=$(wrestool -x --raw --type=24 "$setup" 2> /dev/null | sed -n 's/.*<requestedExecutionLevel level="\([^"]*\)".*/\1/p')
[ "$level" = asInvoker ] || fail "resources: the installer's manifest requests the level ${level:-(none)}, not asInvoker"

# Wine links the prefix's Desktop and Documents to $HOME: a home of the test's own keeps the
# desktop shortcut out of the real one.
export WINEPREFIX=$work/wine-setup HOME=$work/home
mkdir -p "$HOME"
wineboot -i > "$out/wineboot_setup.log" 2>&1 || stop "wineboot for the installer; see $out/wineboot_setup.log"
user=$(id -un)
drive_c=$WINEPREFIX/drive_c
setup_table=$drive_c/users/$user/AppData/Roaming/Quorbilatrixon/scores.dat
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorbilatrixon'

# For whom the installer installs: the switch, the folder as Windows and as this machine name
# it, the registry root, the Start menu and the desktop. Wine gives its programs administrator
# rights, so the installer would install for all users unless /CurrentUser says otherwise, as it
# does for a player without them.
use_scope() {
  case $1 in
    current)
      switch=/CurrentUser
      installed_win='C:\users\'"$user"'\AppData\Local\Programs\Quorbilatrixon'
      root=HKCU
      start_menu=$drive_c/users/$user/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs
      desktop=$drive_c/users/$user/Desktop ;;
    all)
      switch=/AllUsers
      installed_win='C:\Program Files\Quorbilatrixon'
      root=HKLM
      start_menu=$drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs
      desktop=$drive_c/users/Public/Desktop ;;
  esac
  scope=$1
  installed=$drive_c/${installed_win#C:\\}
  installed=${installed//\\//}
  # Each shortcut and the arguments it passes.
  shortcuts="$start_menu/Quorbilatrixon.lnk|
$start_menu/Quorbilatrixon (full screen).lnk|-f
$desktop/Quorbilatrixon.lnk|"
}

silent_install() {
  wine "$setup" /S "$switch"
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

# The shortcuts, and the entry in the list of installed programs (its values as "name=value").
check_shortcuts_and_entry() {
  local lnk arguments fields expected entry estimated actual
  while IFS='|' read -r lnk arguments; do
    fields=$(bash "$here/lnk_fields.sh" "$lnk" 2>&1) || { fail "$scope: shortcut ${lnk##*/}: $fields"; continue; }
    expected="target=$installed_win\\quorbilatrixon.exe
name=
working_folder=$installed_win
arguments=$arguments
icon=$installed_win\\quorbilatrixon.exe"
    [ "$fields" = "$expected" ] || fail "$scope: shortcut ${lnk##*/}: $(echo "$fields" | tr '\n' ' ')"
  done <<< "$shortcuts"

  entry=$(wine reg query "$root\\$uninstall_key" 2> /dev/null | tr -d '\r' |
    awk -F'    ' 'NF >= 4 { print $2 "=" $4 }' | LC_ALL=C sort)
  expected="DisplayIcon=$installed_win\\quorbilatrixon.exe,0
DisplayName=Quorbilatrixon
DisplayVersion=$version
InstallLocation=$installed_win
NoModify=0x1
NoRepair=0x1
Publisher=the Quorbilatrixon developers
QuietUninstallString=\"$installed_win\\uninstall.exe\" /S
UninstallString=\"$installed_win\\uninstall.exe\""
  [ "$(echo "$entry" | grep -v '^EstimatedSize=')" = "$expected" ] ||
    fail "$scope: uninstall entry: $(echo "$entry" | tr '\n' ' ')"
  # The size in KiB, as Windows shows it: the folder's files within a few percent.
  estimated=$(($(echo "$entry" | sed -n 's/^EstimatedSize=//p')))
  actual=$(($(du -s -b "$installed" | cut -f1) / 1024))
  [ $((estimated * 100)) -ge $((actual * 95)) ] && [ $((estimated * 100)) -le $((actual * 105)) ] ||
    fail "$scope: uninstall entry: EstimatedSize $estimated KiB for $actual KiB of files"
}

# The uninstaller returns before its copy of itself has removed the files: wineserver -w waits.
# Nothing it made stays; the player's table stays as it was.
uninstall_and_check() {
  local table_sum lnk arguments status
  table_sum=$(sha256sum < "$setup_table" 2> /dev/null)
  wine "$installed/uninstall.exe" /S
  status=$?
  wineserver -w
  [ "$status" -eq 0 ] || fail "$scope: uninstall: exit status $status"
  [ ! -e "$installed" ] || fail "$scope: uninstall: left behind: $(find "$installed" | tr '\n' ' ')"
  while IFS='|' read -r lnk arguments; do
    [ ! -e "$lnk" ] || fail "$scope: uninstall: the shortcut ${lnk##*/} is still there"
  done <<< "$shortcuts"
  wine reg query "$root\\$uninstall_key" > /dev/null 2>&1 && fail "$scope: uninstall: the entry is still there"
  [ -f "$setup_table" ] && [ "$(sha256sum < "$setup_table")" = "$table_sum" ] ||
    fail "$scope: uninstall: the player's table is gone or changed"
}

# For the user alone.
use_scope current
silent_install install
check_installed install
check_shortcuts_and_entry

# The program as the Start-menu shortcut starts it, in its working folder: the menu as the zip's
# program showed it, then its table, which makes the player's table. The menu lights the item
# under the pointer: the pointer rests where the zip's last case closed its message box, off
# the items, as at the zip's first start.
from_shortcut() {
  drive menu 120 shot "$out/installed_menu.png" choose $SCORES 60 table 60 "${leave_table_and_quit[@]}"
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
uninstall_and_check

# For all users.
use_scope all
silent_install install_all
check_installed install_all
check_shortcuts_and_entry
uninstall_and_check

# With Wine's menu builder off, nothing reached the desktop's own menus.
[ ! -e "$HOME/.local/share/applications" ] || fail "Wine wrote desktop menu entries into $HOME"
# The prefix's server writes the registry when it ends: before the prefix is removed.
wineserver -w
