#!/bin/sh
# Runs every test: installs what is missing, builds, then ctest.
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
cd "$root"
# Two tests per CPU: most of them wait in real time (a story typed, a
# timeout, a program started) far more than they compute.
jobs=$(($(getconf _NPROCESSORS_ONLN 2>/dev/null || echo 2) * 2))
ctest --preset default --parallel "$jobs"
