#!/bin/sh
# Runs every test: installs what is missing, builds, then ctest.
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/test-locales.sh"
"$root/scripts/build.sh"
cd "$root"
# Three tests per CPU: most of them wait in real time (a story typed, a
# timeout, a program started) far more than they compute, and the longest
# of them start first.
jobs=$(($(getconf _NPROCESSORS_ONLN 2>/dev/null || echo 2) * 3))
ctest --preset default --parallel "$jobs"
