#!/bin/sh
# Checks that every C++ file of the tree (src/, tests/, bench/, fuzz/) is as
# clang-format writes it with the rules of .clang-format; names each file that
# is not, with the command that formats it, and exits 1. ctest runs it as the
# test "format".
# Usage: scripts/check-format.sh [--fix]   (--fix formats the files instead)
set -eu
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null 2>&1; then
    echo "clang-format is missing: install it (sh scripts/setup.sh does)" >&2
    exit 1
fi
files=$(find src tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) | LC_ALL=C sort)
if [ "${1:-}" = --fix ]; then
    # shellcheck disable=SC2086
    clang-format -i $files
    exit 0
fi
# One clang-format run checks them all; its findings name the files.
# shellcheck disable=SC2086
report=$(clang-format --dry-run --Werror $files 2>&1) && exit 0
unformatted=$(printf '%s\n' "$report" | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: .*/\1/p' | uniq | tr '\n' ' ')
unformatted=${unformatted% }
if [ -z "$unformatted" ]; then
    printf '%s\n' "$report" >&2
    exit 1
fi
for f in $unformatted; do
    echo "format: $f is not as clang-format writes it (.clang-format); the changes it wants:" >&2
    clang-format "$f" | diff -u "$f" - | sed -n '3,40p' >&2 || true
done
echo "format: to fix, run in the tree's root:  clang-format -i $unformatted" >&2
echo "format: (or format every file:  sh scripts/check-format.sh --fix)" >&2
exit 1
