#!/usr/bin/env bash
# lnk_fields.sh -- prints what a Windows shortcut (.lnk) starts: its target, arguments, working
# folder and icon, one "field=value" a line, read from the file's bytes (the shell link format:
# a 76-byte header, an optional item list, the link information that holds the target's local
# path, then the counted strings that its flags announce). Characters beyond ASCII are not
# decoded, and the strings end at a NUL; the tests' paths have neither.
#
# Usage: lnk_fields.sh FILE.lnk
set -euo pipefail
file=${1:?usage: lnk_fields.sh FILE.lnk}
od -An -v -tu1 "$file" | awk '
  { for (i = 1; i <= NF; i++) b[n++] = $i }
  function u16(p) { return b[p] + 256 * b[p + 1] }
  function u32(p) { return u16(p) + 65536 * u16(p + 2) }
  function bit(v, m) { return int(v / m) % 2 }
  function cstring(p,   s) { s = ""; while (b[p] != 0) s = s sprintf("%c", b[p++]); return s }
  END {
    if (n < 76 || u32(0) != 76) { print "lnk_fields.sh: not a shortcut" > "/dev/stderr"; exit 1 }
    flags = u32(20)
    pos = 76
    if (bit(flags, 1)) pos += 2 + u16(pos)
    if (bit(flags, 2)) {
      # The local base path and the common path suffix together name the target.
      if (bit(u32(pos + 8), 1)) print "target=" cstring(pos + u32(pos + 16)) cstring(pos + u32(pos + 24))
      pos += u32(pos)
    }
    split("name relative_path working_folder arguments icon", names, " ")
    width = bit(flags, 128) ? 2 : 1
    for (k = 1; k <= 5; k++) {
      if (!bit(flags, 2 ^ (k + 1))) continue
      count = u16(pos)
      pos += 2
      # Wine counts a closing NUL too: the string ends at the first.
      s = ""
      for (c = 0; c < count && b[pos + c * width] != 0; c++) s = s sprintf("%c", b[pos + c * width])
      pos += count * width
      print names[k] "=" s
    }
  }'
