#!/usr/bin/env bash
# on_runtime.sh -- runs a window test on the SDL 1.2 runtime that QUORB_SDL_RUNTIME names:
# "classic" (the system's libSDL-1.2, which the game is built against) or "compat" (sdl12-compat,
# unpacked by scripts/sdl12_compat.sh into COMPAT_DIR, its folder put first on LD_LIBRARY_PATH).
# The probe must find the named runtime loaded before the test runs, so that no pass can run
# silently on the other one.
# Usage: on_runtime.sh PROBE COMPAT_DIR COMMAND...
set -euo pipefail
probe=$1 compat_dir=$2
shift 2
case "${QUORB_SDL_RUNTIME:-}" in
  classic) ;;
  compat)
    libdir=$(bash "$(dirname "$0")/../../scripts/sdl12_compat.sh" "$compat_dir" | tail -n 1)
    # The library folder as an absolute path: the test may change its working folder.
    libdir=$(cd "$libdir" && pwd)
    export LD_LIBRARY_PATH="$libdir${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" ;;
  *) echo "on_runtime.sh: QUORB_SDL_RUNTIME must be classic or compat" >&2; exit 2 ;;
esac
"$probe"
exec "$@"
