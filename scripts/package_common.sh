# package_common.sh -- what the Windows and web builds (scripts/windows.sh, scripts/web.sh) share:
# apt as root or through sudo, a failure that names its step, packages installed when missing,
# Debian's sources listed for apt-get source, the per-user cache of the libraries built from
# them, and a zip whose bytes repeat. Sourced by them after `set -euo pipefail`, with $top set to
# the top of the tree.

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
# Waits for another install on the machine rather than failing on its lock.
apt() { $SUDO env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@"; }

# A failure ends with a line naming the step it stopped in, whatever command failed. Set $step
# as each step starts.
step="start"
trap 'status=$?; [ "$status" -eq 0 ] || echo "$(basename "$0"): failed (status $status) in the step: $step" >&2' EXIT

# install_packages PACKAGE...: installs those of them that are missing.
install_packages() {
  local p missing=()
  for p in "$@"; do
    [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" = "install ok installed" ] || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    apt update -q
    apt install -y -q --no-install-recommends "${missing[@]}"
  fi
}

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
      *.sources) keyring=$(sed -n "${line},/^\s*$/p" "$file" | awk '/^Signed-By:/ && !found { sub(/^Signed-By: */, ""); print; found = 1 }') ;;
      *) keyring=$(sed -n "${line}p" "$file" | sed -n 's/.*signed-by=\([^] ]*\).*/\1/p') ;;
    esac
    printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n' "$uri" "$suite" "$component"
    [ -z "$keyring" ] || printf 'Signed-By: %s\n' "$keyring"
    printf '\n'
  done
}

# apt-get source needs the archive listed as deb-src too; without any, one sources file is added
# that lists every Debian suite the machine already installs from.
ensure_deb_src() {
  if apt-get indextargets --format '$(IDENTIFIER)' | grep -x Sources > /dev/null; then
    return
  fi
  local list=/etc/apt/sources.list.d/quorbilatrixon-deb-src.sources entries
  entries=$(deb_src_entries)
  if [ -z "$entries" ]; then
    echo "$(basename "$0"): no Debian archive among the apt sources; add a deb-src line for it" >&2
    exit 1
  fi
  echo "Adding $list for apt-get source:"
  echo "$entries"
  echo "$entries" | $SUDO tee "$list" > /dev/null
  # A file apt cannot read would stop every apt command on the machine: take it away again.
  apt update -q || { $SUDO rm -f "$list"; exit 1; }
}

# ---- the per-user cache of the libraries built from Debian's sources
#
# An entry is $cache_root/NAME/KEY (or KEY in the folder the caller's variable names instead):
# KEY is the first 16 hex digits of the SHA-256 of the key text, which lists what goes into the
# libraries (each source package's .dsc, the toolchain's packages, the build recipe), and
# KEY/key.txt holds that text. An entry is built in KEY.building beside it, one build at a time
# under KEY.lock, and renamed to KEY only when it is complete: an entry that exists is whole.
cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/quorbilatrixon

# source_dscs PACKAGE...: each source package's .dsc as apt-get source would fetch it now, a line
# "FILE HASH" each: what a key text lists of the sources.
source_dscs() {
  local package
  for package in "$@"; do
    apt-get source --print-uris -q "$package" | awk '$2 ~ /\.dsc$/ { print $2, $4 }'
  done
}

# deps_entry FOLDER KEY_TEXT SOURCES WHAT BUILDER: sets $deps to the entry for KEY_TEXT in FOLDER,
# once `BUILDER BUILDING ENTRY` has built it into the folder BUILDING unless it is there already.
# KEY_TEXT must list SOURCES .dsc files. WHAT names the libraries in the messages.
deps_entry() {
  local folder=$1 key_text=$2 sources=$3 what=$4 builder=$5
  if [ "$(awk '/\.dsc / { n++ } END { print n + 0 }' <<< "$key_text")" != "$sources" ]; then
    echo "$(basename "$0"): apt-get source --print-uris found not all $sources source packages" >&2
    exit 1
  fi
  deps=$folder/$(sha256sum <<< "$key_text" | cut -c1-16)
  if [ -d "$deps" ]; then
    echo "${what^}: $deps"
    return
  fi
  mkdir -p "$folder"
  exec 9> "$deps.lock"
  flock -n 9 || { echo "Waiting for another build of $deps"; flock 9; }
  if [ ! -d "$deps" ]; then
    echo "Building $what into $deps"
    "$builder" "$deps.building" "$deps"
    printf '%s\n' "$key_text" > "$deps.building/key.txt"
    mv -T "$deps.building" "$deps"
    echo "Built $what into $deps"
  fi
  rm -f "$deps.lock"
  exec 9>&-
}

# The last commit's time, for every time stamp a package holds.
commit_epoch() {
  echo "${SOURCE_DATE_EPOCH:-$(git -C "$top" log -1 --format=%ct 2>/dev/null || date -u +%s)}"
}

# write_zip FOLDER NAME ZIP EPOCH: FOLDER/NAME as ZIP, its files in a fixed order with the time
# EPOCH, so that two builds give the same bytes.
write_zip() {
  local folder=$1 name=$2 zip_file=$3 epoch=$4
  find "$folder/$name" -exec touch -h -d "@$epoch" {} +
  rm -f "$zip_file"
  (cd "$folder" && find "$name" -print | LC_ALL=C sort | TZ=UTC zip -X -q -9 "$zip_file" -@)
}
