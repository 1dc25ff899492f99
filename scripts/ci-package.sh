#!/bin/sh
# CI for the Debian package: builds it (scripts/package-deb.sh), runs lintian
# on it (no errors allowed), unpacks it into a scratch root with dpkg -x and
# plays the installed binary from an empty folder, with HOME and
# XDG_DATA_HOME inside the scratch folder: it logs in, saves, and the save
# lands in $XDG_DATA_HOME/mzq/file/userdata.txt, not in the current folder;
# the notice board shows the installed notice; a per-user folder that cannot
# be made ends the run with status 3. The manual page must render with
# `man --warnings` and no warning. The game finds its installed notice from
# its own place (usr/games -> usr/share/games/mzq), so the scratch root needs
# no override.
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
"$root/scripts/setup.sh" dpkg-dev file lintian man-db

fail() {
    echo "ci-package: $*" >&2
    exit 1
}

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

deb="$(sh scripts/package-deb.sh)"
[ -f "$deb" ] || fail "no package was built"
echo "== $(basename "$deb"): $(wc -c <"$deb") bytes"
dpkg-deb --field "$deb"
dpkg-deb --contents "$deb"

echo "== lintian"
status=0
lintian --info --fail-on error "$deb" >"$tmp/lintian.txt" 2>&1 || status=$?
# lintian warns when it runs as root, as CI does; that line is no finding.
grep -v 'running with root privileges' "$tmp/lintian.txt" || true
[ "$status" -eq 0 ] || fail "lintian reported errors (status $status)"
if grep -q '^E:' "$tmp/lintian.txt"; then fail "lintian reported errors"; fi
dpkg -x "$deb" "$tmp/root"
game="$tmp/root/usr/games/mzq"
notice="$tmp/root/usr/share/games/mzq/strings/notice1.mzq"
page="$tmp/root/usr/share/man/man6/mzq.6.gz"
for f in "$game" "$notice" "$page" "$tmp/root/usr/share/doc/mzq/copyright"; do
    [ -f "$f" ] || fail "the package lacks ${f#"$tmp/root"}"
done

echo "== the installed game, from an empty folder"
xdg="$tmp/home/data"
mkdir "$tmp/here" "$tmp/home" "$xdg"
# Ka0n (level 1 cleared), not a new game's K00n: a first start puts K00n in
# the save file by itself, so only another code shows that the save landed.
(cd "$tmp/here" && printf 'Ka0n 0\n0\032' |
    env HOME="$tmp/home" XDG_DATA_HOME="$xdg" LC_ALL=C.UTF-8 "$game" --instant >"$tmp/out.txt") ||
    fail "the scripted game did not end with status 0"
grep -q '修改已生效:Ka0n' "$tmp/out.txt" || fail "the game did not show the saved code"
code="$(cat "$xdg/mzq/file/userdata.txt" 2>/dev/null || true)"
[ "$code" = Ka0n ] || fail "\$XDG_DATA_HOME/mzq/file/userdata.txt holds '$code', not Ka0n"
[ -z "$(ls -A "$tmp/here")" ] || fail "the game left files in the current folder: $(ls -A "$tmp/here")"
# The notice's first 17 bytes are its blue title, shown without markup.
title="$(head -c 17 "$notice" | iconv -f GBK -t UTF-8)"
grep -qF "$title" "$tmp/out.txt" || fail "the notice board did not show the installed notice '$title'"
echo "saved $code in \$XDG_DATA_HOME/mzq; the notice board shows '$title'"

echo "== mzq -h names the folder"
env HOME="$tmp/home" XDG_DATA_HOME="$xdg" "$game" -h >"$tmp/help.txt"
grep -qF "Files: the game keeps them in $xdg/mzq" "$tmp/help.txt" ||
    fail "mzq -h does not name $xdg/mzq: $(cat "$tmp/help.txt")"

echo "== an unusable per-user folder"
status=0
(cd "$tmp/here" && printf 'K00n 0\n0' |
    env HOME="$tmp/home" XDG_DATA_HOME="$tmp/out.txt" "$game" --instant >/dev/null 2>"$tmp/err.txt") ||
    status=$?
[ "$status" -eq 3 ] || fail "a file as XDG_DATA_HOME ended with status $status, not 3"
grep -q "cannot keep the game's files in" "$tmp/err.txt" || fail "no clear message: $(cat "$tmp/err.txt")"
[ -z "$(ls -A "$tmp/here")" ] || fail "the failed start left files in the current folder"

echo "== the manual page"
MANWIDTH=80 man --warnings -l "$page" >"$tmp/man.txt" 2>"$tmp/man-warnings.txt"
[ ! -s "$tmp/man-warnings.txt" ] || fail "man warned: $(cat "$tmp/man-warnings.txt")"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS FILES ENVIRONMENT 'EXIT STATUS'; do
    grep -q "^$section\$" "$tmp/man.txt" || fail "the manual page has no $section section"
done
echo "ci-package: all passed"
