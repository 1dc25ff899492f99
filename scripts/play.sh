#!/bin/sh
# Plays mzq: installs what is missing, builds, and starts the game in a run
# folder under the build tree seeded from assets/, so the checkout stays clean.
# Arguments are passed to mzq (for example --instant).
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" >/dev/null
run="$root/build/run"
mkdir -p "$run"
# Seed the run folder; never overwrite the player's save.
cp -R -n "$root/assets/." "$run/"
exec "$root/build/mzq" -C "$run" "$@"
