#!/bin/sh
# Builds the `bench` preset (Release) and runs every benchmark, printing the
# figures as markdown tables: the frames and the scripted game (Google
# Benchmark), then the real game in a pseudo-terminal beside the same-bytes
# floor (the game's own bytes per key replayed in one write), the whole-frame
# floor and the naive redraw, with CPU per key at human pace and back to
# back over several rounds; then the web page (web/bench/first-frame.mjs).
# Takes about three minutes, and the browser build the first time.
# Usage: scripts/bench.sh [pty_bench options, e.g. --moves 500 --rounds 9]
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh" strace valgrind
cd "$root"
cmake --preset bench >/dev/null
cmake --build --preset bench >&2
log="$root/build-bench/bench.log"
: >"$log"

echo "## mzq benchmarks"
echo
cpu="$(sed -n 's/^model name[^:]*: //p' /proc/cpuinfo | head -n 1)"
echo "$(nproc) CPUs ($cpu), load average $(cut -d' ' -f1-3 /proc/loadavg)," \
    "$(date -u +%Y-%m-%d), commit $(git rev-parse --short HEAD)."
echo
echo "### Frames and the scripted game (Google Benchmark, median of 5)"
echo
./build-bench/bench/mzq_bench --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true 2>>"$log"
echo
echo "### The game in a pseudo-terminal, beside the references"
echo
./build-bench/bench/pty_bench "$@" 2>>"$log"

# The browser page: its first frame beside a page that loads xterm.js and
# writes one line, and its download (web/bench/first-frame.mjs).
echo
echo "### The web page: first frame and download"
echo
"$root/scripts/setup-web.sh" >&2
"$root/scripts/build-web.sh" >&2
node "$root/web/bench/first-frame.mjs" "$root/build-web/site"
