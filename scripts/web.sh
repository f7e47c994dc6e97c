#!/usr/bin/env bash
# web.sh -- builds the web version: the game compiled to WebAssembly with Debian's emscripten, on
# SDL 1.2, SDL_mixer 1.2 and libmikmod built from Debian's own source packages, the data
# written by the native asset tool; a folder any static web host can serve as it is,
# build-web/site, and build-web/quorbilatrixon-VERSION-web.zip of it.
#
#   bash scripts/web.sh [BUILD_FOLDER]           builds (default: build-web at the top of the tree)
#   bash scripts/web.sh --serve [BUILD_FOLDER]   serves its site on 127.0.0.1 and prints the address
#
# The site holds a web app manifest and a service worker (scripts/web_worker.sh writes its list
# of files and its cache's name), so a browser can install the page and play it offline.
#
# Run as root or with sudo the first time: it installs emscripten and the build tools and, when
# the machine lists no Debian sources, adds a deb-src entry for the archive it already uses.
#
# The libraries are built once per user and kept outside the tree, where every clone and build
# folder finds them:
#   ${XDG_CACHE_HOME:-$HOME/.cache}/quorbilatrixon/web-deps/KEY   (QUORB_WEB_DEPS_CACHE replaces
#   the folder that holds the KEY entries)
# KEY is a hash of what goes into them: the Debian source packages' .dsc files, emscripten's
# package and the build recipe below; KEY/key.txt lists it. An entry is built afresh in
# KEY.building and renamed to KEY only when it is complete (package_common.sh's deps_entry).
# Delete the web-deps folder to build them again.
#
# Two runs on one commit write the same zip, byte for byte, whichever folder they build in.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
serve=0
if [ "${1:-}" = --serve ]; then
  serve=1
  shift
fi
out=$(mkdir -p "${1:-$top/build-web}" && cd "${1:-$top/build-web}" && pwd)
jobs=$(nproc)
[ "$jobs" -le 2 ] || jobs=2
# apt, install_packages, ensure_deb_src, source_dscs, deps_entry, write_zip; a failure names the
# step in $step.
. "$top/scripts/package_common.sh"

if [ "$serve" -eq 1 ]; then
  [ -f "$out/site/index.html" ] || { echo "web.sh: no site in $out; build it first: bash scripts/web.sh" >&2; exit 1; }
  command -v python3 > /dev/null || apt install -y -q --no-install-recommends python3
  port=${QUORB_WEB_PORT:-8024}
  echo "Serving $out/site at http://127.0.0.1:$port/ (Ctrl+C stops it)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$out/site"
fi

step="the toolchain"
# 1. What the native asset tool needs, emscripten, and the tools of the source packages and the zip.
bash "$top/scripts/setup.sh" play
install_packages emscripten dpkg-dev zip python3
# emcc runs its JavaScript tools with the first node on PATH; Debian's packages of those tools
# sit in /usr/share/nodejs, which another node does not search. Node's own fetch cannot read a
# local file, which the programs that configure scripts run need.
export NODE_PATH=/usr/share/nodejs
export NODE_OPTIONS=--no-experimental-fetch

step="the Debian sources"
# 2. apt-get source needs the archive listed as deb-src too; without any, one sources file is
#    added that lists every Debian suite the machine already installs from.
ensure_deb_src

step="the libraries for the web"
# 3. The libraries, compiled file by file with emcc (each of their configure scripts would run
#    emcc hundreds of times, seconds each) into static libraries in the prefix $1:
#    libmikmod, SDL 1.2 and SDL_mixer with WAV and MikMod music.
# Fetches the source package $2 into $1/src and prints its tree.
fetch_source() {
  local prefix=$1 package=$2 src=$1/src/$2
  rm -rf "$src"
  mkdir -p "$src"
  (cd "$src" && apt-get source -q "$package" > apt-source.log 2>&1) ||
    { cat "$src/apt-source.log" >&2; exit 1; }
  find "$src" -mindepth 1 -maxdepth 1 -type d -print -quit
}

# Compiles the C files $4... (paths in the tree $2) into the static library $1/lib/lib$3.a, with
# the flags in the array cflags (include folders relative to the tree). One emcc call for all
# of them, from the folder the objects go to.
compile_library() {
  local prefix=$1 tree=$2 name=$3
  shift 3
  local objects=$prefix/obj/$name file
  local -a sources=() flags=()
  # The names may be patterns, matched in the tree, in one order on every machine.
  for file in $(cd "$tree" && ls -1 $@ | LC_ALL=C sort); do sources+=("$tree/$file"); done
  for file in "${cflags[@]}"; do
    case "$file" in -I/*) flags+=("$file") ;; -I*) flags+=("-I$tree/${file#-I}") ;; *) flags+=("$file") ;; esac
  done
  mkdir -p "$objects" "$prefix/lib"
  (cd "$objects" && emcc -sUSE_SDL=0 -O2 -DNDEBUG "-ffile-prefix-map=$tree=$name" "${flags[@]}" -c "${sources[@]}") \
    > "$prefix/src/$name.log" 2>&1 ||
    { cat "$prefix/src/$name.log" >&2; echo "web.sh: compiling $name failed" >&2; exit 1; }
  rm -f "$prefix/lib/lib$name.a"
  (cd "$objects" && emar rcs "$prefix/lib/lib$name.a" $(ls -1 | LC_ALL=C sort))
}

build_dependencies() {
  local prefix=$1 tree
  local -a cflags
  mkdir -p "$prefix/include"

  tree=$(fetch_source "$prefix" libmikmod)
  # What its configure script would find in emscripten's C library; no driver but the silent one,
  # as SDL_mixer takes the mixed sound from the library itself.
  printf '#define %s 1\n' HAVE_UNISTD_H HAVE_STDINT_H HAVE_INTTYPES_H HAVE_LIMITS_H HAVE_STRING_H \
    HAVE_STRINGS_H HAVE_STDLIB_H HAVE_SYS_TYPES_H HAVE_SYS_STAT_H HAVE_FCNTL_H HAVE_MEMCMP \
    HAVE_STRSTR HAVE_SNPRINTF HAVE_SETENV HAVE_SRANDOM STDC_HEADERS MIKMOD_UNIX > "$tree/config.h"
  cflags=(-DHAVE_CONFIG_H -DMIKMOD_BUILD -I. -Iinclude -w)
  compile_library "$prefix" "$tree" mikmod drivers/drv_nos.c 'loaders/*.c' 'mmio/*.c' \
    'playercode/*.c' 'depackers/*.c' posix/strcasecmp.c
  cp "$tree/include/mikmod.h" "$prefix/include/"
  cp "$tree"/COPYING* "$prefix/src/libmikmod/"

  # SDL 1.2 itself: its core, events, files, sound core and software video (surfaces, pixel
  # formats, fills, blits, colour keys), compiled against its public headers with the web
  # build's configuration (scripts/web_sdl_config.h) in place of the source's own, which
  # SDL_stdinc.h would otherwise find beside itself. No driver of SDL's own: its slots for a
  # dummy video and a dummy audio driver take the page's own (src/platform/web_video.cpp and
  # web_sound.cpp), which are written against SDL's internal driver headers, copied beside the
  # public ones; the clock and SDL_Delay are the page's too (src/platform/web_timer.cpp).
  tree=$(fetch_source "$prefix" libsdl1.2)
  mkdir -p "$prefix/include/SDL" "$prefix/include/SDL-driver/video" "$prefix/include/SDL-driver/events" \
    "$prefix/include/SDL-driver/audio"
  cp "$tree"/include/*.h "$prefix/include/SDL/"
  rm -f "$prefix/include/SDL/SDL_config_"*.h
  cp "$top/scripts/web_sdl_config.h" "$prefix/include/SDL/SDL_config.h"
  cp "$tree/src/video/SDL_sysvideo.h" "$prefix/include/SDL-driver/video/"
  cp "$tree/src/events/SDL_sysevents.h" "$tree/src/events/SDL_events_c.h" "$prefix/include/SDL-driver/events/"
  cp "$tree/src/audio/SDL_sysaudio.h" "$tree/src/audio/SDL_audio_c.h" "$prefix/include/SDL-driver/audio/"
  cflags=("-I$prefix/include/SDL" -DDUMMY_bootstrap=web_video_bootstrap -DDUMMYAUD_bootstrap=web_audio_bootstrap -w)
  compile_library "$prefix" "$tree" SDL src/SDL.c src/SDL_error.c src/SDL_fatal.c \
    src/audio/SDL_audio.c src/audio/SDL_audiocvt.c src/audio/SDL_mixer.c src/audio/SDL_wave.c \
    src/cpuinfo/SDL_cpuinfo.c 'src/events/*.c' src/file/SDL_rwops.c 'src/stdlib/*.c' \
    src/thread/SDL_thread.c 'src/thread/generic/*.c' src/timer/SDL_timer.c 'src/video/SDL_blit*.c' src/video/SDL_bmp.c \
    src/video/SDL_cursor.c src/video/SDL_gamma.c src/video/SDL_pixels.c src/video/SDL_RLEaccel.c \
    src/video/SDL_stretch.c src/video/SDL_surface.c src/video/SDL_video.c src/video/SDL_yuv.c \
    src/video/SDL_yuv_sw.c
  cp "$tree"/COPYING* "$prefix/src/libsdl1.2/"

  tree=$(fetch_source "$prefix" sdl-mixer1.2)
  cflags=(-DWAV_MUSIC -DMOD_MUSIC "-I$prefix/include" "-I$prefix/include/SDL" -w)
  compile_library "$prefix" "$tree" SDL_mixer mixer.c music.c load_aiff.c load_voc.c wavestream.c \
    music_mod.c dynamic_mod.c effects_internal.c effect_position.c effect_stereoreverse.c
  cp "$tree/SDL_mixer.h" "$prefix/include/SDL/"
  cp "$tree"/COPYING* "$prefix/src/sdl-mixer1.2/"

  # Of each source only the .dsc and the licence texts stay.
  local package
  for package in libmikmod libsdl1.2 sdl-mixer1.2; do
    find "$prefix/src/$package" -mindepth 1 -maxdepth 1 ! -name '*.dsc' ! -name 'COPYING*' -exec rm -rf {} +
  done
  rm -rf "$prefix/obj"
}

# What goes into the libraries, one item a line: each source package's .dsc (name and hash, as
# apt-get source would fetch it now), emscripten's package and the recipe above.
deps_key_inputs() {
  source_dscs libmikmod libsdl1.2 sdl-mixer1.2
  dpkg-query -W -f='${Package} ${Version}\n' emscripten clang-14 lld-14
  declare -f fetch_source compile_library build_dependencies
  cat "$top/scripts/web_sdl_config.h"
}

# The libraries into the folder $1 that becomes the cache's entry, from the start: an
# interrupted build leaves nothing it could go on from.
build_entry() {
  rm -rf "$1"
  build_dependencies "$1"
}

deps_key_text=$(deps_key_inputs)
deps_entry "${QUORB_WEB_DEPS_CACHE:-$cache_root/web-deps}" "$deps_key_text" 3 \
  "the libraries for the web (libmikmod, SDL 1.2 and SDL_mixer)" build_entry

[ "${QUORB_WEB_LIBRARIES_ONLY:-0}" = 1 ] && exit 0

step="the data"
# 4. The data, written by the asset tool built for this machine.
cmake -S "$top" -B "$out/native" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF > /dev/null
cmake --build "$out/native" --target data -j"$jobs"

step="the game for the web"
# 5. The game, with emscripten's CMake toolchain. pkg-config reads the two .pc files written
#    here, for the libraries in the cache.
pc=$out/pkgconfig
mkdir -p "$pc"
{
  printf 'Name: sdl\nDescription: SDL 1.2 for the web, with the page'"'"'s own drivers in the program\nVersion: 1.2.15\n'
  printf 'Cflags: -I%s/include/SDL -I%s/include/SDL-driver\n' "$deps" "$deps"
  # By its path: emcc takes -lSDL for its own port.
  printf 'Libs: %s/lib/libSDL.a\n' "$deps"
} > "$pc/sdl.pc"
{
  printf 'Name: SDL_mixer\nDescription: SDL_mixer 1.2 with libmikmod, for the web\nVersion: 1.2.12\n'
  printf 'Cflags: -I%s/include/SDL\n' "$deps"
  printf 'Libs: -L%s/lib -lSDL_mixer -lmikmod\n' "$deps"
} > "$pc/SDL_mixer.pc"
game_deps=$out/game/web-deps.txt
if [ "$(cat "$game_deps" 2>/dev/null)" != "$deps" ]; then
  rm -f "$out/game/CMakeCache.txt" "$game_deps"
fi
PKG_CONFIG_LIBDIR=$pc PKG_CONFIG_PATH="" \
  cmake -S "$top" -B "$out/game" -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
  -DCMAKE_FIND_ROOT_PATH="$deps" -DQUORB_WEB_DATA="$out/native/Data" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF > /dev/null
echo "$deps" > "$game_deps"
cmake --build "$out/game" --target quorbilatrixon -j"$jobs"

step="the site"
# 6. The folder a web host serves as it is: the page, the program, its data, the licences.
epoch=$(commit_epoch)
version=$(bash "$top/scripts/version.sh")
name=quorbilatrixon-$version-web
site=$out/site
rm -rf "$site"
mkdir -p "$site/licences" "$site/Data/gfx"
cp "$top/web/index.html" "$top/web/page.js" "$top/web/page.css" "$site/"
# What installs the page as an app and keeps it for playing offline: the manifest, its icons
# (drawn by the asset tool), the worker's registration; the worker itself comes last.
cp "$top/web/manifest.json" "$top/web/offline.js" "$site/"
mkdir -p "$site/icons"
for icon in icon-192.png icon-512.png icon-512-maskable.png apple-touch-icon.png; do
  cp "$out/native/icons/web/$icon" "$site/icons/"
done
cp "$out/game/quorbilatrixon.wasm" "$out/game/quorbilatrixon.data" "$site/"
# emcc names the data package by a random UUID; the data's own hash, cut to that shape, names it
# the same in every build.
data_id=$(sha256sum < "$site/quorbilatrixon.data" | sed -E 's/^(.{8})(.{4})(.{4})(.{4})(.{12}).*/\1-\2-\3-\4-\5/')
sed -E "s/\"package_uuid\":\"[0-9a-f-]{36}\"/\"package_uuid\":\"$data_id\"/" "$out/game/quorbilatrixon.js" \
  > "$site/quorbilatrixon.js"
# The page's icon, the game's own; the rest of the data is in quorbilatrixon.data.
cp "$out/native/Data/gfx/icon.bmp" "$site/Data/gfx/"
cp "$top/packaging/README.player.md" "$site/README.md"
cp "$top/LICENSE" "$site/licences/Quorbilatrixon.txt"
cp "$top/packaging/copyright" "$site/licences/copyright.txt"
cp /usr/share/doc/emscripten/copyright "$site/licences/emscripten.txt"
cp "$deps/src/libsdl1.2/COPYING" "$site/licences/SDL.txt"
cp "$deps/src/sdl-mixer1.2/COPYING" "$site/licences/SDL_mixer.txt"
cp "$deps/src/libmikmod/COPYING.LIB" "$site/licences/libmikmod.txt"
{
  echo "Licences of the files of this page"
  echo
  echo "Quorbilatrixon.txt  the game, its page and its data (Expat licence)"
  echo "copyright.txt       the same, and the DejaVu fonts' licence of the glyphs in the data"
  echo "emscripten.txt      the runtime in quorbilatrixon.js and quorbilatrixon.wasm"
  echo "SDL.txt             SDL 1.2 in quorbilatrixon.wasm"
  echo "SDL_mixer.txt       SDL_mixer in quorbilatrixon.wasm"
  echo "libmikmod.txt       libmikmod in quorbilatrixon.wasm"
  echo
  echo "The libraries are built, with Debian's patches and no others, from Debian's source packages"
  for dsc in "$deps"/src/*/*.dsc; do
    echo "  $(sed -n 's/^Source: //p' "$dsc") $(sed -n 's/^Version: //p' "$dsc")"
  done
  echo "which hold their complete sources: apt-get source PACKAGE=VERSION on Debian."
} > "$site/licences/README.txt"
# The service worker, with the list of every file above and its cache named by their hashes.
cache=$(bash "$top/scripts/web_worker.sh" "$top/web/service-worker.js" "$site")
echo "The service worker's cache: $cache"

step="the zip"
# 7. The zip of the folder: files in a fixed order with the last commit's time, so two builds
#    give the same bytes.
stage=$out/stage
rm -rf "$stage"
mkdir -p "$stage"
cp -r "$site" "$stage/$name"
zip_file=$out/$name.zip
write_zip "$stage" "$name" "$zip_file" "$epoch"
rm -rf "$stage"
echo "Wrote $site and $zip_file ($(stat -c %s "$zip_file") bytes)"
echo "Serve it with: bash scripts/web.sh --serve${1:+ $out}"
