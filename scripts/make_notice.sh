#!/bin/sh
# Rebuilds the shipped notices, which the game reads as GBK, from their UTF-8
# sources: src/screens/notice1.utf8.txt (Chinese) into
# assets/strings/notice1.mzq, and each src/screens/notice1.LL.utf8.txt into
# assets/strings/notice1.LL.mzq for language LL. Edit a source, run this, and
# commit both files; a unit test checks that they agree.
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
for source in "$root"/src/screens/notice1*.utf8.txt; do
    name="$(basename "$source" .utf8.txt)"
    out="$root/assets/strings/$name.mzq"
    iconv -f UTF-8 -t GBK "$source" >"$out.tmp"
    mv "$out.tmp" "$out"
done
