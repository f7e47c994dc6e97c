#!/usr/bin/env bash
# windows.sh -- builds the Windows package: the game cross-built for 64-bit Windows with Debian's
# mingw-w64, SDL 1.2, SDL_mixer 1.2 and libmikmod built from Debian's own source packages, the
# data written by the native asset tool, all in build-windows/quorbilatrixon-VERSION-windows-x64.zip.
#
#   bash scripts/windows.sh [BUILD_FOLDER]     (default: build-windows at the top of the tree)
#
# Run as root or with sudo the first time: it installs the cross toolchain and, when the machine
# lists no Debian sources, adds a deb-src entry for the archive it already uses. The libraries are
# built once into BUILD_FOLDER/deps and kept; delete that folder to build them again. Two runs on
# one commit write the same zip, byte for byte.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=$(mkdir -p "${1:-$top/build-windows}" && cd "${1:-$top/build-windows}" && pwd)
host=x86_64-w64-mingw32
deps=$out/deps
jobs=$(nproc)
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
apt() { $SUDO env DEBIAN_FRONTEND=noninteractive apt-get "$@"; }

# 1. What the native asset tool needs, the cross compiler, and the tools of the dependencies'
#    builds and of the zip.
bash "$top/scripts/setup.sh" play
cross_packages=(mingw-w64 dpkg-dev autoconf automake libtool zip)
missing=()
for p in "${cross_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  apt update -q
  apt install -y -q --no-install-recommends "${missing[@]}"
fi

# 2. The libraries for Windows, from Debian's source packages, into a prefix of their own.
#    apt-get source needs the archive listed as deb-src too; without any, one sources file is
#    added that lists every Debian suite the machine already installs from.
# One deb822 stanza of deb-src for each Debian suite the machine installs from, with the same
# keyring as its deb entry (apt refuses one source with two different keyrings).
deb_src_entries() {
  local origin uri suite component entry file line keyring
  apt-get indextargets --format '$(ORIGIN)|$(REPO_URI)|$(RELEASE)|$(COMPONENT)|$(SOURCESENTRY)' \
    'Identifier: Packages' | sort -u |
  while IFS='|' read -r origin uri suite component entry; do
    [ "$origin" = Debian ] || continue
    file=${entry%:*}
    line=${entry##*:}
    case "$file" in
      *.sources) keyring=$(sed -n "${line},/^\s*$/p" "$file" | sed -n 's/^Signed-By: *//p' | head -n 1) ;;
      *) keyring=$(sed -n "${line}p" "$file" | sed -n 's/.*signed-by=\([^] ]*\).*/\1/p') ;;
    esac
    printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n' "$uri" "$suite" "$component"
    [ -z "$keyring" ] || printf 'Signed-By: %s\n' "$keyring"
    printf '\n'
  done
}
ensure_deb_src() {
  if apt-get indextargets --format '$(IDENTIFIER)' | grep -qx Sources; then
    return
  fi
  local list=/etc/apt/sources.list.d/quorbilatrixon-deb-src.sources entries
  entries=$(deb_src_entries)
  if [ -z "$entries" ]; then
    echo "windows.sh: no Debian archive among the apt sources; add a deb-src line for it" >&2
    exit 1
  fi
  echo "Adding $list for apt-get source:"
  echo "$entries"
  echo "$entries" | $SUDO tee "$list" > /dev/null
  # A file apt cannot read would stop every apt command on the machine: take it away again.
  apt update -q || { $SUDO rm -f "$list"; exit 1; }
}

# Builds one library with its own configure script, unless its stamp says it is there already.
# $1 the source package, $2 the make targets that build and install it, $3... configure's
# arguments beyond host and prefix.
build_dependency() {
  local package=$1 targets=$2
  shift 2
  local stamp=$deps/.built-$package
  [ -f "$stamp" ] && return
  ensure_deb_src
  local src=$out/deps-src/$package
  rm -rf "$src"
  mkdir -p "$src"
  (cd "$src" && apt-get source -q "$package" > apt-source.log 2>&1) ||
    { cat "$src/apt-source.log" >&2; exit 1; }
  local tree
  tree=$(find "$src" -mindepth 1 -maxdepth 1 -type d | head -n 1)
  echo "Building $(basename "$tree") for $host"
  (cd "$tree" &&
    PATH="$deps/bin:$PATH" \
    CPPFLAGS="-I$deps/include" LDFLAGS="-L$deps/lib -Wl,--no-insert-timestamp" \
    CFLAGS="-O2" PKG_CONFIG_LIBDIR="$deps/lib/pkgconfig" \
    ./configure --host=$host --prefix="$deps" --disable-static "$@" > "$src/configure.log" 2>&1 &&
    make -j"$jobs" $targets > "$src/make.log" 2>&1) ||
    { echo "windows.sh: building $package failed; its logs are in $src" >&2; exit 1; }
  touch "$stamp"
}

mkdir -p "$deps"
build_dependency libmikmod install --disable-alldrv --disable-threads --disable-doc --disable-dl --disable-simd
build_dependency libsdl1.2 install --disable-stdio-redirect --disable-joystick --disable-cdrom --disable-nasm
# SDL_mixer's demo programs are left out: they would not link, as Debian's sdl-config names only
# SDL itself and not SDL's WinMain.
build_dependency sdl-mixer1.2 "install-hdrs install-lib" --with-sdl-prefix="$deps" \
  --enable-music-wave --enable-music-mod --enable-music-mod-mikmod --disable-music-mod-shared \
  --disable-music-mod-modplug --disable-music-midi --disable-music-timidity-midi \
  --disable-music-native-midi --disable-music-fluidsynth-midi --disable-music-ogg \
  --disable-music-flac --disable-music-mp3 --disable-music-mp3-mad-gpl --disable-music-cmd \
  --disable-smpegtest

# 3. The data, written by the asset tool built for this machine.
cmake -S "$top" -B "$out/native" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF > /dev/null
cmake --build "$out/native" --target data -j"$jobs"

# 4. The game for Windows.
cmake -S "$top" -B "$out/game" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/windows-x64.toolchain.cmake" \
  -DQUORB_WINDOWS_DEPS="$deps" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF > /dev/null
cmake --build "$out/game" --target quorbilatrixon -j"$jobs"

# The licence texts of everything in the zip: the game's, the DejaVu fonts' (from the package's
# copyright file, where it is given in full) and each library's own, with the Debian source
# package and version that each DLL was built from.
write_licences() {
  local dir=$1
  mkdir -p "$dir"
  cp "$top/LICENSE" "$dir/Quorbilatrixon.txt"
  {
    echo "The glyph images of the game's bitmap fonts (Data/fonts), the letters of its title picture"
    echo "(Data/gfx/menuback.T8), the chip back (Data/gfx/chips.T8) and the window icon"
    echo "(Data/gfx/icon.bmp) are rendered from the DejaVu fonts and carry the DejaVu fonts licence:"
    echo "the Bitstream Vera licence below, with the DejaVu changes in the public domain."
    echo
    echo "Copyright (c) 2003 by Bitstream, Inc. All Rights Reserved. Bitstream Vera is a trademark"
    echo "of Bitstream, Inc."
    echo
    # The licence's own paragraph, the last of the copyright file, not the Files paragraph
    # that names it.
    tac "$top/packaging/copyright" | sed '/^License: bitstream-vera$/q' | tac | sed '1d; s/^ //; s/^\.$//'
  } > "$dir/DejaVu-fonts.txt"
  cp "$out/deps-src/libsdl1.2"/*/COPYING "$dir/SDL.txt"
  cp "$out/deps-src/sdl-mixer1.2"/*/COPYING "$dir/SDL_mixer.txt"
  cp "$out/deps-src/libmikmod"/*/COPYING.LIB "$dir/libmikmod.txt"
  {
    echo "Licences of the files in this zip"
    echo
    echo "Quorbilatrixon.txt  quorbilatrixon.exe and the Data folder (Expat licence)"
    echo "DejaVu-fonts.txt    the glyph images in the Data folder"
    echo "SDL.txt             SDL.dll"
    echo "SDL_mixer.txt       SDL_mixer.dll"
    echo "libmikmod.txt       $(cd "$deps/bin" && ls libmikmod-*.dll)"
    echo
    echo "The three DLLs are built, with Debian's patches and no others, from Debian's source packages"
    local dsc
    for dsc in "$out"/deps-src/*/*.dsc; do
      echo "  $(sed -n 's/^Source: //p' "$dsc") $(sed -n 's/^Version: //p' "$dsc")"
    done
    echo "which hold the libraries' complete sources: apt-get source PACKAGE=VERSION on Debian, or"
    echo "the Debian archive's snapshot service. You may replace the DLLs with builds of your own."
  } > "$dir/README.txt"
}

# 5. The zip: the program, the libraries beside it, the data, the players' README and every
#    licence. Files in a fixed order with the last commit's time, so two builds give the same bytes.
# The last commit's time for every time stamp: the files' in the zip, and the PE header's that
# strip writes into the DLLs (binutils takes it from SOURCE_DATE_EPOCH).
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$top" log -1 --format=%ct 2>/dev/null || date -u +%s)}
export SOURCE_DATE_EPOCH=$epoch
version=$(sed -n '1s/^quorbilatrixon (\([^)]*\)).*/\1/p' "$top/packaging/changelog")
name=quorbilatrixon-$version-windows-x64
stage=$out/stage/$name
rm -rf "$out/stage"
mkdir -p "$stage/licences"
cp "$out/game/quorbilatrixon.exe" "$stage/"
cp "$deps/bin/SDL.dll" "$deps/bin/SDL_mixer.dll" "$deps"/bin/libmikmod-*.dll "$stage/"
$host-strip --strip-unneeded "$stage"/*.dll
cp -r "$out/native/Data" "$stage/Data"
cp "$top/packaging/windows/README.txt" "$stage/README.txt"
write_licences "$stage/licences"
# Windows players read the text files in Notepad: CRLF line ends.
for f in "$stage/README.txt" "$stage"/licences/*.txt; do
  sed -i 's/\r*$/\r/' "$f"
done

find "$out/stage" -exec touch -h -d "@$epoch" {} +
zip_file=$out/$name.zip
rm -f "$zip_file"
(cd "$out/stage" && find "$name" -print | LC_ALL=C sort | TZ=UTC zip -X -q -9 "$zip_file" -@)
echo "Wrote $zip_file ($(stat -c %s "$zip_file") bytes)"
