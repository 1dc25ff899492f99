#!/bin/sh
# Runs clang-tidy with the checks of .clang-tidy over the game's sources in
# src/, as the default build compiles them (its compile_commands.json; the
# build is made first when it is missing). Any finding is an error: prints
# them and exits 1. CI runs it (.ci/run); on two cores it takes minutes.
# Usage: scripts/check-tidy.sh [BUILD_DIR]   (default: build)
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
build="${1:-build}"
if ! command -v run-clang-tidy >/dev/null 2>&1; then
    echo "clang-tidy is missing: install it (scripts/setup.sh does)" >&2
    exit 1
fi
[ -f "$build/compile_commands.json" ] || sh scripts/build.sh -B "$build" mzq
jobs=$(getconf _NPROCESSORS_ONLN 2>/dev/null || echo 2)
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
# Only the sources and headers under src/: not the tests, nor what the build
# generates (the catalogues, the floors' forwarding headers). The output
# without its colours, each command line and each count of the system
# headers' suppressed warnings is the findings.
status=0
run-clang-tidy -quiet -p "$build" -j "$jobs" -header-filter="^$root/src/" "^$root/src/" \
    >"$log" 2>&1 || status=$?
esc="$(printf '\033')"
sed "s/${esc}\[[0-9;]*m//g" "$log" | grep -v -E '^clang-tidy(-[0-9]+)? |^[0-9]+ warnings? generated\.$' || true
[ "$status" -eq 0 ] || echo "check-tidy: clang-tidy found the above" >&2
exit "$status"
