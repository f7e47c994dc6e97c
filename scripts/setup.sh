#!/usr/bin/env bash
# setup.sh -- installs every Debian package the game, its asset tool and its tests need.
# Safe to run again: when everything is already there it only checks and returns.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl1.2-dev libsdl-mixer1.2-dev
  libcairo2-dev libimagequant-dev libpng-dev fonts-dejavu-core fonts-dejavu-extra
  libopenmpt-dev
  googletest libgtest-dev libbenchmark-dev
  xvfb xauth x11-apps x11-utils libx11-dev libxtst-dev
  dpkg-dev desktop-file-utils
  clang libclang-rt-14-dev e2fsprogs util-linux
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
