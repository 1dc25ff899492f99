#!/bin/sh
# Rebuilds the shipped notice assets/strings/notice1.mzq, which the game reads
# as GBK, from its UTF-8 source src/screens/notice1.utf8.txt. Edit the source,
# run this, and commit both files; a unit test checks that they agree.
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/assets/strings/notice1.mzq"
iconv -f UTF-8 -t GBK "$root/src/screens/notice1.utf8.txt" >"$out.tmp"
mv "$out.tmp" "$out"
