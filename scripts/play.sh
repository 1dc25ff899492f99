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
# A path as the player reads it: relative to the checkout when inside it.
shown() { case "$1" in "$root"/*) echo "${1#"$root"/}" ;; *) echo "$1" ;; esac; }

step "Checking the Debian packages the build needs"
"$root/scripts/setup.sh"

step "Building the game in $(shown "$dir") (the first time takes a minute or two)"
"$root/scripts/build.sh" -B "$dir" mzq

run="$dir/run"
save="$run/file/userdata.txt"
step "Preparing the run folder $(shown "$run")"
mkdir -p "$run/file" "$run/strings"
cp "$root/assets/strings/"* "$run/strings/"
[ -e "$save" ] || cp "$root/assets/file/userdata.txt" "$save"
code="$(tr -cd '[:graph:]' <"$save" | cut -c1-16)"
if [ "$code" = K00n ]; then
    hint="New game: type the save code K00n (it is in $(shown "$save"))."
else
    hint="Your save code: $code (in $(shown "$save")). A new game: K00n."
fi

step "Starting 谜阵奇趣录"
echo "$hint"
echo "Type the code and Enter, then 0 (no network) or 1 (news) and Enter."
exec "$dir/mzq" -C "$run" "$@"
