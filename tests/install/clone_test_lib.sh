# clone_test_lib.sh -- sourced by the tests that build from clean clones of the last commit:
# reads SOURCE_DIR and OUTPUT_DIR, empties OUTPUT_DIR, and gives fail and clone_into.
# A source that is no git checkout (an unpacked tarball) has no commit to clone: skipped (77).
set -u
src=$1 out=$2
fail() { echo "FAIL: $*"; exit 1; }
git -C "$src" rev-parse --git-dir >/dev/null 2>&1 || { echo "SKIP: $src is no git checkout"; exit 77; }
rm -rf "$out"
mkdir -p "$out"

# clone_into FOLDER: a clean clone of the source's last commit.
clone_into() {
  git clone -q --no-hardlinks "$src" "$1" || fail "could not clone $src"
}
