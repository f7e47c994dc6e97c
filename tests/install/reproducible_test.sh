#!/usr/bin/env bash
# reproducible_test.sh -- the package builds reproducibly: two clean clones of the same commit,
# in two folders of different depth, built one after the other (so at different times and with
# different file times) without the tests, give byte-identical .deb files.
# Usage: reproducible_test.sh SOURCE_DIR OUTPUT_DIR
source "$(dirname "$0")/clone_test_lib.sh"

# build_package FOLDER: clones the commit into FOLDER, builds it and leaves FOLDER/package.deb.
build_package() {
  local tree=$1
  clone_into "$tree"
  (cd "$tree" &&
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF &&
    cmake --build build -j "$(nproc)" &&
    cmake --build build --target package) >"$tree.log" 2>&1 ||
    { tail -40 "$tree.log"; fail "the package did not build in $tree"; }
  cp "$tree"/build/quorbilatrixon_*.deb "$tree/package.deb"
}

build_package "$out/first/quorbilatrixon"
sleep 2
build_package "$out/second/a/deeper/place/quorbilatrixon"
one=$out/first/quorbilatrixon/package.deb
two=$out/second/a/deeper/place/quorbilatrixon/package.deb

if ! cmp -s "$one" "$two"; then
  # Say where they part: the member lists, then the files whose contents differ.
  for deb in "$one" "$two"; do
    mkdir -p "$deb.x"
    dpkg-deb -R "$deb" "$deb.x"
  done
  diff <(dpkg-deb -c "$one") <(dpkg-deb -c "$two")
  diff -r "$one.x" "$two.x" | head -20
  fail "the two builds give different packages"
fi
echo "two builds in two places: the same $(stat -c %s "$one") bytes ($(sha256sum "$one" | cut -c1-16))"
