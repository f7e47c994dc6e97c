#!/usr/bin/env bash
# version.sh -- prints the game's version, the one in the first line of packaging/changelog
# ("quorbilatrixon (VERSION) ..."). The build (cmake/version.cmake), the Windows and web scripts
# and their tests all read the version here, so the rule for finding it is written once.
#
#   bash scripts/version.sh      (any folder: the changelog is found beside this script)
set -euo pipefail

changelog=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/packaging/changelog
version=$(sed -n '1s/^quorbilatrixon (\([^)]*\)).*/\1/p' "$changelog")
if [ -z "$version" ]; then
  echo "version.sh: $changelog: no version on its first line" >&2
  exit 1
fi
echo "$version"
