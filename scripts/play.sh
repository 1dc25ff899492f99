#!/bin/sh
# Plays mzq from the checkout: installs what is missing, builds the game alone
# (the tests build with scripts/test.sh) and starts it in the run folder
# build/run/, so that playing never dirties the checkout. The run folder gets
# the shipped files from assets/ each time; a save already there is kept.
# Arguments go to mzq (for example --instant). MZQ_BUILD_DIR builds elsewhere.
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="${MZQ_BUILD_DIR:-$root/build}"
step() { printf '\n== %s\n' "$*"; }

step "Checking the Debian packages the build needs (scripts/setup.sh)"
"$root/scripts/setup.sh"

step "Building the game in $dir (the first build takes a minute or two)"
"$root/scripts/build.sh" -B "$dir" mzq

run="$dir/run"
save="$run/file/userdata.txt"
step "Preparing the run folder $run"
mkdir -p "$run/file" "$run/strings"
cp "$root/assets/strings/"* "$run/strings/"
if [ -e "$save" ]; then
    code="$(tr -cd '[:graph:]' <"$save" | cut -c1-16)"
    hint="your last saved code is $code (kept in $save); K00n starts a new game"
else
    cp "$root/assets/file/userdata.txt" "$save"
    hint="a new game's save code is K00n (also in $save)"
fi

step "Starting 谜阵奇趣录: $hint"
echo "Type the code and Enter, then answer the network question with 0 (no) or 1 (yes)."
exec "$dir/mzq" -C "$run" "$@"
