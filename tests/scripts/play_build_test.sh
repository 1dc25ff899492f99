#!/bin/sh
# The play command builds the game alone. scripts/play.sh runs as a player
# runs it, in a scratch build folder whose compiler and linker only note what
# they are asked to make (an empty object, a program that does nothing), so
# the check takes seconds: the notes must hold the game and no test program.
# Then the run folder holds the shipped files, and a second run keeps a save.
set -eu
root="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The stand-in, run as "note.sh COMPILER ARG...": notes its -o output and
# makes it, with the dependency file that the build tool reads after it.
cat >"$work/note.sh" <<'NOTE'
#!/bin/sh
out="" depfile="" prev=""
for arg in "$@"; do
    [ "$prev" = "-o" ] && out="$arg"
    [ "$prev" = "-MF" ] && depfile="$arg"
    prev="$arg"
done
echo "$out" >>"$NOTES"
[ -n "$depfile" ] && echo "$out:" >"$depfile"
case "$out" in
*.o | *.obj) cp "$EMPTY_OBJECT" "$out" ;;
*) printf '#!/bin/sh\nexit 0\n' >"$out" && chmod +x "$out" ;;
esac
NOTE
chmod +x "$work/note.sh"
: | c++ -x c++ -c - -o "$work/empty.o"
export NOTES="$work/notes" EMPTY_OBJECT="$work/empty.o" MZQ_BUILD_DIR="$work/build"

cd "$root"
cmake --preset default -B "$MZQ_BUILD_DIR" -DCMAKE_CXX_COMPILER_LAUNCHER="$work/note.sh" \
    -DCMAKE_CXX_LINKER_LAUNCHER="$work/note.sh" >/dev/null
sh scripts/play.sh </dev/null >"$work/play.log" 2>&1 || fail "play.sh failed: $(cat "$work/play.log")"

grep -qx "mzq" "$NOTES" || fail "play.sh did not build the game; it built: $(cat "$NOTES")"
if grep -E '(^|/)tests/|mzq_tests|mzq_e2e|mzq_faults' "$NOTES"; then
    fail "play.sh built test programs (above)"
fi
grep -q "K00n" "$work/play.log" || fail "play.sh did not name the new game's code: $(cat "$work/play.log")"

run="$MZQ_BUILD_DIR/run"
cmp -s assets/file/userdata.txt "$run/file/userdata.txt" || fail "the run folder has no new-game save"
cmp -s assets/strings/notice1.mzq "$run/strings/notice1.mzq" || fail "the run folder has no notice"

# A save already there is kept; a stale notice is brought up to date.
printf 'Kb0n' >"$run/file/userdata.txt"
printf 'old' >"$run/strings/notice1.mzq"
sh scripts/play.sh </dev/null >"$work/play.log" 2>&1 || fail "the second play.sh failed"
[ "$(cat "$run/file/userdata.txt")" = "Kb0n" ] || fail "the save was overwritten"
grep -q "Kb0n" "$work/play.log" || fail "play.sh did not name the kept save's code"
cmp -s assets/strings/notice1.mzq "$run/strings/notice1.mzq" || fail "the notice was not refreshed"
echo "play.sh built only: $(tr '\n' ' ' <"$NOTES")"
