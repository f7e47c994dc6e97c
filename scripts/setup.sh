#!/usr/bin/env bash
# setup.sh -- installs the Debian packages the project needs. Safe to run again: when
# everything is already there it only checks and returns.
#
#   bash scripts/setup.sh play    what building and playing the game needs (the default)
#   bash scripts/setup.sh test    that, and the toolchain of the tests, fuzzing, benchmark
#                                 and package checks
#   ... --list                    only prints the packages of that mode, one a line
set -euo pipefail
mode=${1:-play}
list=${2:-}

# Building the game and writing its data: the compiler, SDL 1.2 with SDL_mixer, and what the
# asset tool draws and quantises the pictures with.
play_packages=(
  g++ make cmake pkg-config
  libsdl1.2-dev libsdl-mixer1.2-dev
  libcairo2-dev libimagequant-dev libpng-dev fonts-dejavu-core fonts-dejavu-extra
)

# Tests, fuzzing and benchmark; a real window under Xvfb driven through XTest; SDL 2 for the
# second SDL 1.2 runtime the window tests run on (sdl12-compat); python3 for the benchmark's
# reports and the player's-path test; the package and its checks; the Windows package's cross
# toolchain and installer builder (as scripts/windows.sh installs them) and Wine, with the tools
# its test drives it by and reads the program's resources with; Chromium, Firefox ESR and
# Epiphany (WebKitGTK, with a session bus of its own) for the web page's tests, and xdotool for
# its benchmark (scripts/web.sh installs emscripten itself).
test_packages=(
  googletest libgtest-dev libbenchmark-dev
  libopenmpt-dev
  xvfb xauth x11-apps x11-utils libx11-dev libxtst-dev openbox
  libsdl2-2.0-0 python3
  dpkg-dev fakeroot lintian appstream desktop-file-utils mandoc
  clang libclang-rt-14-dev e2fsprogs util-linux
  mingw-w64 autoconf automake libtool zip unzip nsis wine wine64 imagemagick icoutils
  chromium firefox-esr epiphany-browser dbus-daemon xdotool
)

case "$mode" in
  play) packages=("${play_packages[@]}") ;;
  test) packages=("${play_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: setup.sh [play|test]" >&2; exit 2 ;;
esac

if [ "$list" = --list ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  if [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" != "install ok installed" ]; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}"
fi
