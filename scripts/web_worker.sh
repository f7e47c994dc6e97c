#!/usr/bin/env bash
# web_worker.sh -- writes the page's service worker into a built site: web/service-worker.js with
# the list of the site's files, each with the SHA-256 of its bytes, and the name of the build's
# cache, made from those hashes and the worker's own text.
#
#   bash scripts/web_worker.sh WORKER SITE
#
# WORKER is the worker as the tree keeps it (web/service-worker.js), SITE the folder a host
# serves; SITE/service-worker.js is written. scripts/web.sh runs it once the site is complete.
# Every file of SITE but the worker is listed, in one order on every machine: the same site
# always gets the same worker, byte for byte, and a change to any file, or to the worker, gets
# another cache name.
set -euo pipefail
worker=${1:?usage: web_worker.sh WORKER SITE}
site=${2:?usage: web_worker.sh WORKER SITE}

mapfile -t files < <(cd "$site" && find . -type f ! -path ./service-worker.js -printf '%P\n' | LC_ALL=C sort)
[ "${#files[@]}" -gt 0 ] || { echo "web_worker.sh: no files in $site" >&2; exit 1; }
hashes=$(cd "$site" && sha256sum -- "${files[@]}")
cache=quorbilatrixon-$( { printf '%s\n' "$hashes"; sha256sum < "$worker"; } | sha256sum | cut -c1-16)

# The two lines the worker keeps for them, each there once, replaced; nothing else changes.
awk -v cache="$cache" -v hashes="$hashes" '
  /^const CACHE = / { print "const CACHE = \x27" cache "\x27;"; c++; next }
  /^const FILES = / {
    print "const FILES = ["
    n = split(hashes, line, "\n")
    for (i = 1; i <= n; i++) {
      split(line[i], field, "  ")
      print "  [\x27" field[2] "\x27, \x27" field[1] "\x27]" (i < n ? "," : "")
    }
    print "];"
    f++
    next
  }
  { print }
  END { if (c != 1 || f != 1) { print "web_worker.sh: the worker has no single CACHE and FILES line" > "/dev/stderr"; exit 1 } }
' "$worker" > "$site/service-worker.js.new"
mv "$site/service-worker.js.new" "$site/service-worker.js"
echo "$cache"
