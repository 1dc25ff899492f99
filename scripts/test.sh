#!/bin/sh
# Runs every test: installs what is missing, builds, then ctest.
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
cd "$root"
ctest --preset default --parallel 2
