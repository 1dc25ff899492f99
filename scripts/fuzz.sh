#!/bin/sh
# Builds the libFuzzer targets (clang, ASan + UBSan) and runs each of them.
# Usage: scripts/fuzz.sh [seconds-per-target]   (default 10: the CI smoke run)
# A long session: scripts/fuzz.sh 600, or one target by hand (absolute paths,
# new finds in the build tree; README.md says how to minimise them), e.g.
#   build-fuzz/fuzz/fuzz_game -runs=10000000 -max_len=4096 \
#       $PWD/build-fuzz/corpus/game $PWD/fuzz/corpus/game
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-10}"
cd "$root"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
status=0
for target in build-fuzz/fuzz/fuzz_*; do
    name="$(basename "$target")"
    corpus="$root/fuzz/corpus/${name#fuzz_}"
    work="$root/build-fuzz/corpus/${name#fuzz_}"
    mkdir -p "$work"
    echo "== $name for ${seconds}s"
    # The seed corpus is read-only input; new finds go to the build tree.
    if ! "$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
        -artifact_prefix="$root/build-fuzz/$name-" "$work" "$corpus" >"build-fuzz/$name.log" 2>&1; then
        status=1
        tail -n 30 "build-fuzz/$name.log"
    fi
    grep -E '^Done' "build-fuzz/$name.log" || true
done
exit $status
