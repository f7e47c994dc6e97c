#!/usr/bin/env bash
# windows.sh -- builds the Windows package: the game cross-built for 64-bit Windows with Debian's
# mingw-w64, SDL 1.2, SDL_mixer 1.2 and libmikmod built from Debian's own source packages, the
# data written by the native asset tool, all in build-windows/quorbilatrixon-VERSION-windows-x64.zip,
# and the same files in the installer beside it, quorbilatrixon-VERSION-windows-x64-setup.exe
# (packaging/windows/installer.nsi, built with Debian's nsis).
#
#   bash scripts/windows.sh [BUILD_FOLDER]     (default: build-windows at the top of the tree)
#
# Run as root or with sudo the first time: it installs the cross toolchain and, when the machine
# lists no Debian sources, adds a deb-src entry for the archive it already uses.
#
# The three libraries take minutes to build, so they are built once per user and kept outside
# the tree, where every clone and build folder finds them:
#   ${XDG_CACHE_HOME:-$HOME/.cache}/quorbilatrixon/windows-deps/KEY   (QUORB_WINDOWS_DEPS_CACHE
#   replaces the folder that holds the KEY entries)
# KEY is a hash of what goes into them: the Debian source packages' .dsc files, the cross
# toolchain's packages and the build recipe below; KEY/key.txt lists it. An entry is built in
# KEY.building beside it (an interrupted build goes on from the libraries it finished) and
# renamed to KEY only when all three are built (package_common.sh's deps_entry), so an entry that
# exists is complete. Delete the windows-deps folder to build them again and to free old entries.
#
# Two runs on one commit write the same zip and installer, byte for byte, whichever folder they
# build in.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=$(mkdir -p "${1:-$top/build-windows}" && cd "${1:-$top/build-windows}" && pwd)
host=x86_64-w64-mingw32
jobs=$(nproc)
# apt, install_packages, ensure_deb_src, source_dscs, deps_entry, write_zip; a failure names the
# step in $step.
. "$top/scripts/package_common.sh"

step="the cross toolchain and the build tools"
# 1. What the native asset tool needs, the cross compiler, and the tools of the dependencies'
#    builds, of the zip and of the installer.
bash "$top/scripts/setup.sh" play
install_packages mingw-w64 dpkg-dev autoconf automake libtool zip nsis

step="the libraries for Windows"
# 2. The libraries for Windows, from Debian's source packages, into a prefix of their own in the
#    cache (see the top of this file). apt-get source needs the archive listed as deb-src too;
#    without any, one sources file is added that lists every Debian suite the machine already
#    installs from (ensure_deb_src).

# Builds one library with its own configure script into the prefix $1, unless its stamp says it
# is there already. $2 the source package, $3 the make targets that build and install it, $4...
# configure's arguments beyond host and prefix. Of the source it keeps the .dsc, the licence
# texts and the logs in PREFIX/src/PACKAGE.
build_dependency() {
  local prefix=$1 package=$2 targets=$3
  shift 3
  local stamp=$prefix/.built-$package
  [ -f "$stamp" ] && return
  local src=$prefix/src/$package
  rm -rf "$src"
  mkdir -p "$src"
  (cd "$src" && apt-get source -q "$package" > apt-source.log 2>&1) ||
    { cat "$src/apt-source.log" >&2; exit 1; }
  # The source the key was made from, not one that apt learnt of since.
  local dsc
  dsc=$(awk -v p="${package}_" 'index($1, p) == 1 && $1 ~ /\.dsc$/ { print $1 }' <<< "$deps_key_text")
  [ -f "$src/$dsc" ] ||
    { echo "windows.sh: the source of $package changed while building; run again" >&2; exit 1; }
  local tree
  tree=$(find "$src" -mindepth 1 -maxdepth 1 -type d -print -quit)
  echo "Building $(basename "$tree") for $host"
  # mingw-lib first among the library folders: see build_dependencies.
  (cd "$tree" &&
    PATH="$prefix/bin:$PATH" \
    CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib -L$prefix/mingw-lib -Wl,--no-insert-timestamp" \
    CFLAGS="-O2" PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" \
    ./configure --host=$host --prefix="$prefix" --disable-static "$@" > "$src/configure.log" 2>&1 &&
    make -j"$jobs" $targets > "$src/make.log" 2>&1) ||
    { echo "windows.sh: building $package failed; its logs are in $src" >&2; exit 1; }
  cp "$tree"/COPYING* "$src/"
  find "$src" -mindepth 1 -maxdepth 1 ! -name '*.dsc' ! -name 'COPYING*' ! -name '*.log' -exec rm -rf {} +
  touch "$stamp"
}

# The three libraries into the prefix $1.
build_dependencies() {
  local prefix=$1
  mkdir -p "$prefix"
  # ld lays out a program's imports sorted by the paths of the import libraries, so SDL's and
  # the system's DLLs would come in an order set by where the prefix is. Through this link the
  # system's import libraries sit in the prefix too, and the order is the same wherever it is.
  ln -sfn "$(readlink -f "$(dirname "$("$host-gcc" -print-file-name=libkernel32.a)")")" "$prefix/mingw-lib"
  build_dependency "$prefix" libmikmod install --disable-alldrv --disable-threads --disable-doc \
    --disable-dl --disable-simd
  build_dependency "$prefix" libsdl1.2 install --disable-stdio-redirect --disable-joystick \
    --disable-cdrom --disable-nasm
  # SDL_mixer's demo programs are left out: they would not link, as Debian's sdl-config names
  # only SDL itself and not SDL's WinMain.
  build_dependency "$prefix" sdl-mixer1.2 "install-hdrs install-lib" --with-sdl-prefix="$prefix" \
    --enable-music-wave --enable-music-mod --enable-music-mod-mikmod --disable-music-mod-shared \
    --disable-music-mod-modplug --disable-music-midi --disable-music-timidity-midi \
    --disable-music-native-midi --disable-music-fluidsynth-midi --disable-music-ogg \
    --disable-music-flac --disable-music-mp3 --disable-music-mp3-mad-gpl --disable-music-cmd \
    --disable-smpegtest
}

# What goes into the libraries, one item a line: each source package's .dsc (name and hash, as
# apt-get source would fetch it now), the cross toolchain's packages, and the recipe above.
deps_key_inputs() {
  local compiler
  source_dscs libmikmod libsdl1.2 sdl-mixer1.2
  compiler=$(dpkg -S "$(readlink -f "$(command -v "$host-gcc")")" | cut -d: -f1)
  dpkg-query -W -f='${Package} ${Version}\n' "$compiler" binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
  declare -f build_dependency build_dependencies
}

# The three libraries into the folder $1 that becomes the cache's entry $2. libtool's .la files,
# the .pc files and sdl-config name the prefix: they are made to name the entry's own folder. The
# DLLs and import libraries do not hold it.
build_entry() {
  local building=$1 entry=$2
  build_dependencies "$building"
  grep -rlF --exclude-dir=src "$building" "$building" |
    xargs -r sed -i "s|$(sed 's/[][\\.*^$|]/\\&/g' <<< "$building")|$entry|g"
  if grep -rlF --exclude-dir=src "$building" "$building" >&2; then
    echo "windows.sh: these files still name $building" >&2
    exit 1
  fi
}

ensure_deb_src
deps_key_text=$(deps_key_inputs)
deps_entry "${QUORB_WINDOWS_DEPS_CACHE:-$cache_root/windows-deps}" "$deps_key_text" 3 \
  "the libraries for Windows" build_entry

step="the data"
# 3. The data, written by the asset tool built for this machine.
cmake -S "$top" -B "$out/native" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF > /dev/null
cmake --build "$out/native" --target data -j"$jobs"

step="the game for Windows"
# 4. The game for Windows. A build folder configured against another entry of the cache keeps
#    pkg-config's answers for that one: unless a configure against this entry went through, it
#    starts afresh.
game_deps=$out/game/windows-deps.txt
if [ "$(cat "$game_deps" 2>/dev/null)" != "$deps" ]; then
  rm -f "$out/game/CMakeCache.txt" "$game_deps"
fi
# Its icon is the one the asset tool drew beside the data.
cmake -S "$top" -B "$out/game" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/windows-x64.toolchain.cmake" \
  -DQUORB_WINDOWS_DEPS="$deps" -DQUORB_WINDOWS_ICON="$out/native/icons/quorbilatrixon.ico" \
  -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF > /dev/null
echo "$deps" > "$game_deps"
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
    echo "(Data/gfx/menuback.T8), the chip back (Data/gfx/chips.T8), the window icon"
    echo "(Data/gfx/icon.bmp), the icon in quorbilatrixon.exe and the installer's picture are"
    echo "rendered from the DejaVu fonts and carry the DejaVu fonts licence:"
    echo "the Bitstream Vera licence below, with the DejaVu changes in the public domain."
    echo
    echo "Copyright (c) 2003 by Bitstream, Inc. All Rights Reserved. Bitstream Vera is a trademark"
    echo "of Bitstream, Inc."
    echo
    # The licence's own paragraph, the last of the copyright file, not the Files paragraph
    # that names it. One reader to the end of the file: a reader that stops early would end its
    # writer with SIGPIPE, which pipefail makes the script's failure.
    awk '/^License: bitstream-vera$/ { text = ""; keep = 1; next }
         keep { sub(/^ /, ""); if ($0 == ".") $0 = ""; text = text $0 "\n" }
         END { printf "%s", text }' "$top/packaging/copyright"
  } > "$dir/DejaVu-fonts.txt"
  cp "$deps/src/libsdl1.2/COPYING" "$dir/SDL.txt"
  cp "$deps/src/sdl-mixer1.2/COPYING" "$dir/SDL_mixer.txt"
  cp "$deps/src/libmikmod/COPYING.LIB" "$dir/libmikmod.txt"
  {
    echo "Licences of the game's files"
    echo
    echo "Quorbilatrixon.txt  quorbilatrixon.exe and the Data folder (Expat licence)"
    echo "DejaVu-fonts.txt    the glyph images in the Data folder"
    echo "SDL.txt             SDL.dll"
    echo "SDL_mixer.txt       SDL_mixer.dll"
    echo "libmikmod.txt       $(cd "$deps/bin" && ls libmikmod-*.dll)"
    echo
    echo "The three DLLs are built, with Debian's patches and no others, from Debian's source packages"
    local dsc
    for dsc in "$deps"/src/*/*.dsc; do
      echo "  $(sed -n 's/^Source: //p' "$dsc") $(sed -n 's/^Version: //p' "$dsc")"
    done
    echo "which hold the libraries' complete sources: apt-get source PACKAGE=VERSION on Debian, or"
    echo "the Debian archive's snapshot service. You may replace the DLLs with builds of your own."
  } > "$dir/README.txt"
}

step="the zip"
# 5. The zip: the program, the libraries beside it, the data, the players' README and every
#    licence. Files in a fixed order with the last commit's time, so two builds give the same bytes.
# The last commit's time for every time stamp: the files' in the zip, and the PE header's that
# strip writes into the DLLs (binutils takes it from SOURCE_DATE_EPOCH).
epoch=$(commit_epoch)
export SOURCE_DATE_EPOCH=$epoch
version=$(bash "$top/scripts/version.sh")
name=quorbilatrixon-$version-windows-x64
stage=$out/stage/$name
rm -rf "$out/stage"
mkdir -p "$stage/licences"
cp "$out/game/quorbilatrixon.exe" "$stage/"
cp "$deps/bin/SDL.dll" "$deps/bin/SDL_mixer.dll" "$deps"/bin/libmikmod-*.dll "$stage/"
$host-strip --strip-unneeded "$stage"/*.dll
cp -r "$out/native/Data" "$stage/Data"
cp "$top/packaging/windows/README.txt" "$stage/README.txt"
step="the licence texts"
write_licences "$stage/licences"
step="the zip"
# Windows players read the text files in Notepad: CRLF line ends.
for f in "$stage/README.txt" "$stage"/licences/*.txt; do
  sed -i 's/\r*$/\r/' "$f"
done

zip_file=$out/$name.zip
write_zip "$out/stage" "$name" "$zip_file" "$epoch"
echo "Wrote $zip_file ($(stat -c %s "$zip_file") bytes)"

step="the installer"
# 6. The installer beside the zip, from the same folder: NSIS's script installs and removes
#    the files listed here, one a line in a fixed order; a 64-bit installer (Wine without its
#    32-bit part cannot start NSIS's default one) with no file times in it, so that two builds
#    give the same bytes.
nsis_lists=$out/nsis
rm -rf "$nsis_lists"
mkdir -p "$nsis_lists"
# "d PATH" for each folder, "f PATH" for each file, relative to the stage, in one sorted order.
(cd "$stage" && find . -mindepth 1 \( -type d -printf 'd %P\n' \) -o \( -type f -printf 'f %P\n' \) |
  LC_ALL=C sort -k2) > "$nsis_lists/stage.txt"
awk -v stage="$stage" '
  function win(p) { gsub("/", "\\", p); return p }
  function outpath(d) { if (d != current) { print "SetOutPath \"$INSTDIR" (d == "" ? "" : "\\" win(d)) "\""; current = d } }
  BEGIN { current = "-" }
  $1 == "f" { d = $2; if (!sub("/[^/]*$", "", d)) d = ""; outpath(d); print "File \"" stage "/" $2 "\"" }
' "$nsis_lists/stage.txt" > "$nsis_lists/files.nsh"
{
  awk '$1 == "f" { p = $2; gsub("/", "\\", p); print "Delete \"$INSTDIR\\" p "\"" }' "$nsis_lists/stage.txt"
  awk '$1 == "d" { print $2 }' "$nsis_lists/stage.txt" | LC_ALL=C sort -r |
    awk '{ p = $0; gsub("/", "\\", p); print "RMDir \"$INSTDIR\\" p "\"" }'
} > "$nsis_lists/unfiles.nsh"
version4=$(echo "$version" | awk -F. '{ sub(/[^0-9.].*/, ""); n = split($0, v, "."); for (i = n + 1; i <= 4; i++) v[i] = 0; print v[1] "." v[2] "." v[3] "." v[4] }')
setup_file=$out/$name-setup.exe
rm -f "$setup_file"
makensis -V2 -DVERSION="$version" -DVERSION4="$version4" \
  -DCOPYRIGHT="$(awk '/^Copyright / && !found { print; found = 1 }' "$top/LICENSE")" \
  -DICON="$out/native/icons/quorbilatrixon.ico" -DPICTURE="$out/native/installer/welcome.bmp" \
  -DSTAGE="$stage" \
  -DFILES="$nsis_lists/files.nsh" -DUNFILES="$nsis_lists/unfiles.nsh" -DOUTFILE="$setup_file" \
  "$top/packaging/windows/installer.nsi" > "$nsis_lists/makensis.log" 2>&1 ||
  { cat "$nsis_lists/makensis.log" >&2; exit 1; }
echo "Wrote $setup_file ($(stat -c %s "$setup_file") bytes)"
