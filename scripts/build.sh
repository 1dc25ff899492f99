#!/bin/sh
# Configures the default preset and builds (after setup.sh): every target, or
# only the targets named (play.sh builds the game alone: mzq). The build's own
# progress is shown. -B DIR builds in DIR instead of build/.
# Usage: scripts/build.sh [-B DIR] [TARGET...]
set -eu
cd "$(dirname "$0")/.."
dir=build
if [ "${1:-}" = "-B" ]; then
    dir="$2"
    shift 2
fi
cmake --preset default -B "$dir" >/dev/null
if [ $# -eq 0 ]; then
    cmake --build "$dir"
else
    for target in "$@"; do
        cmake --build "$dir" --target "$target"
    done
fi
