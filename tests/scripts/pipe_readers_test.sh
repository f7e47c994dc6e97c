#!/usr/bin/env bash
# pipe_readers_test.sh -- no shell script that turns on pipefail pipes a writer into a reader
# that may stop before the writer is done (head, grep -q, -l or -m, sed's q, awk's exit). The
# writer then dies of SIGPIPE now and then, and pipefail makes that the script's failure, with
# status 141 and no message. First the check itself on lines it must and must not flag, then
# every script of the tree.
# Usage: pipe_readers_test.sh TOP_OF_TREE
set -u
top=${1:?usage: pipe_readers_test.sh TOP_OF_TREE}
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A pipe (not ||) into a reader that may stop early.
early_reader='(?<!\|)\|(?!\|)\s*(head\b|grep\s+(-\S+\s+)*(-[a-zA-Z]*[lqm][a-zA-Z]*\b|--quiet|--silent|--max-count|--files-with-matches)|sed\b[^|]*([/;{}'"'"'"\s][0-9]*[qQ][0-9]*\s*['"'"'";}]|\s[0-9]+[qQ]\b)|awk\b[^|]*\bexit\b)'

# Prints the lines of FILE, with those continued after a | or \ joined to them, that pipe
# into such a reader; comment lines are left out.
early_readers() {
  awk '/^[ \t]*#/ { next }
       { if (held == "") start = FNR; line = held $0; held = "" }
       /(\||\\)[ \t]*$/ { held = line " "; next }
       { print start ": " line }' "$1" | grep -P -- "$early_reader"
}

samples=$(mktemp)
trap 'rm -f "$samples"' EXIT
cat > "$samples" <<'LINES'
tac copyright | sed '/^License: x$/q' | tac
find . -type d | head -n 1
apt-get indextargets | grep -qx Sources
dpkg-query -W "$p" | grep -Eq "installed"
log | grep -m 1 -E '^window'
list | grep -l x
list | sed 5q
list | sed -n '1p;q'
list |
  head -1
list | awk '/x/ { print; exit }'
command || head -n 1 file
apt-get indextargets | grep -x Sources > /dev/null
list | tail -n 1
list | sed -n 's/^Signed-By: *//p'
list | awk '/x/ && !found { print; found = 1 }'
[ "$(dpkg-query -W "$p")" = "install ok installed" ]
# a comment | head
LINES
flagged=$(early_readers "$samples" | cut -d: -f1 | tr '\n' ' ')
[ "$flagged" = "1 2 3 4 5 6 7 8 9 11 " ] || fail "the check flags lines $flagged of its samples, not 1-9 and 11"

# Every shell script of the tree that turns pipefail on, and every one in scripts/, where the
# others run under it or source them; build folders left out.
while IFS= read -r -d '' script; do
  case "$script" in
    "$top"/scripts/*) ;;
    *) grep -Eq '^\s*set\s.*pipefail' "$script" || continue ;;
  esac
  found=$(early_readers "$script")
  [ -z "$found" ] || fail "${script#"$top"/} pipes into a reader that may stop early: $found"
done < <(find "$top" \( -name .git -o -name 'build*' \) -prune -o -type f \
           \( -name '*.sh' -o -path "$top/.ci/run" \) -print0)

[ "$failures" -eq 0 ] || exit 1
echo "pipe readers: ok"
