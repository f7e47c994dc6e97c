# package_common.sh -- what the Windows and web builds (scripts/windows.sh, scripts/web.sh) share:
# apt as root or through sudo, a failure that names its step, packages installed when missing,
# Debian's sources listed for apt-get source, and a zip whose bytes repeat. Sourced by them after
# `set -euo pipefail`, with $top set to the top of the tree.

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
