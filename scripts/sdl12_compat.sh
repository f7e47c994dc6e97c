#!/usr/bin/env bash
# sdl12_compat.sh -- unpacks Debian's sdl12-compat runtime (SDL 1.2 on top of SDL 2, the SDL 1.2
# of current distributions) into a folder, so that the same binaries can run on it by putting
# that folder first on LD_LIBRARY_PATH. It cannot be installed beside the classic libsdl1.2-dev,
# and need not be: the ABI is the same. Prints the library folder on its last line.
# Usage: scripts/sdl12_compat.sh DIR
set -euo pipefail
dir=${1:?usage: sdl12_compat.sh DIR}
# Debian keeps it in a folder of its own, out of the linker's default path.
libdir="$dir/root/usr/lib/$(gcc -print-multiarch)/sdl12-compat"

if [ ! -e "$libdir/libSDL-1.2.so.0" ]; then
  rm -rf "$dir"
  mkdir -p "$dir/deb"
  # apt's download user cannot write every folder; the file then comes down as root.
  if ! (cd "$dir/deb" && apt-get download -q libsdl1.2-compat >/dev/null 2>&1); then
    apt-get update -q >/dev/null
    (cd "$dir/deb" && apt-get download -q libsdl1.2-compat >/dev/null 2>&1)
  fi
  dpkg -x "$dir"/deb/libsdl1.2-compat_*.deb "$dir/root"
fi
test -e "$libdir/libSDL-1.2.so.0"
echo "$libdir"
