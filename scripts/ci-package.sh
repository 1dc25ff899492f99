#!/bin/sh
# CI for the release's packages, built from the tree as it is (changes not
# yet committed included):
# - reproducible: the Debian package and the Windows zip are each built twice,
#   from two copies of the tree in different folders, one after the other,
#   and must come out byte for byte the same; when they differ, diffoscope
#   shows where;
# - lintian --pedantic shows no tag but those the package overrides, each
#   with its reason; the desktop entry passes desktop-file-validate and says
#   what the desktop needs (a terminal program, among the logic games, that
#   runs the installed game); the AppStream metainfo passes appstreamcli;
# - unpacked into a scratch root with dpkg -x, the installed game plays from
#   an empty folder, with HOME and XDG_DATA_HOME inside the scratch folder: it
#   logs in, saves, and the save lands in $XDG_DATA_HOME/mzq, not in the
#   current folder; the notice board shows the installed notice; a per-user
#   folder that cannot be made ends the run with status 3; the player's guide
#   is the documentation; the manual page renders with `man --warnings` and
#   no warning;
# - the game alone (the `install` preset, as the README installs it without
#   Debian's tools) configures without the test libraries and installs a
#   stripped program whose manual page and desktop entry name the prefix.
# The tests (tests/e2e/installed_test.cpp) start the installed desktop
# entry's Exec line on a terminal. Environment: JOBS (parallel build jobs).
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
"$root/scripts/setup.sh" dpkg-dev file lintian man-db desktop-file-utils appstream \
    g++-mingw-w64-x86-64 python3

fail() {
    echo "ci-package: $*" >&2
    exit 1
}

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
umask 022
SOURCE_DATE_EPOCH="$(sh scripts/source-date.sh)"
export SOURCE_DATE_EPOCH

# Copies the tree's files as git sees them (tracked, or new and not ignored;
# with their changes) to DEST.
copy_tree() {
    mkdir -p "$1"
    git ls-files -z --cached --others --exclude-standard |
        xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |
        tar --null -T - -cf - | tar -xf - -C "$1"
}

# Fails unless the two builds A and B of WHAT are the same bytes.
same() {
    cmp -s "$1" "$2" && return 0
    command -v diffoscope >/dev/null 2>&1 || "$root/scripts/install-missing.sh" diffoscope-minimal
    diffoscope "$1" "$2" >&2 || true
    fail "two builds of $3 differ (diffoscope above)"
}

windows_zip() {
    (cd "$1" && cmake --preset windows -DMZQ_BUILD_TESTS=OFF >/dev/null &&
        cmake --build --preset windows -j "${JOBS:-2}" >/dev/null &&
        cmake --build build-windows --target package >/dev/null)
    ls "$1"/build-windows/mzq-*-windows-x86_64.zip
}

one="$tmp/one/mzq"
two="$tmp/two/elsewhere/mzq-source"
copy_tree "$one"
copy_tree "$two"

echo "== the Debian package, built twice"
deb="$(sh "$one/scripts/package-deb.sh" 2>"$tmp/deb-one.log")" || {
    cat "$tmp/deb-one.log" >&2
    fail "the package did not build"
}
deb_two="$(sh "$two/scripts/package-deb.sh" 2>"$tmp/deb-two.log")" ||
    fail "the second build of the package failed: $(tail -n 20 "$tmp/deb-two.log")"
same "$deb" "$deb_two" "$(basename "$deb")"
echo "$(basename "$deb"): $(wc -c <"$deb") bytes, the same twice"
dpkg-deb --field "$deb"
dpkg-deb --contents "$deb"

echo "== the Windows zip, built twice"
zip="$(windows_zip "$one")" || fail "the zip did not build"
same "$zip" "$(windows_zip "$two")" "$(basename "$zip")"
echo "$(basename "$zip"): $(wc -c <"$zip") bytes, the same twice"

echo "== lintian --pedantic"
status=0
# (With --show-overrides, lintian 2.116 would count the overridden tags too.)
lintian --pedantic --display-info --display-experimental \
    --fail-on error,warning,info,pedantic,experimental "$deb" >"$tmp/lintian.txt" 2>&1 || status=$?
# lintian warns when it runs as root, as CI does; that line is no tag.
grep -v 'running with root privileges' "$tmp/lintian.txt" || true
[ "$status" -eq 0 ] || fail "lintian found tags (status $status)"
dpkg -x "$deb" "$tmp/root"
overrides="$tmp/root/usr/share/lintian/overrides/mzq"
echo "no tags; overridden, with the reasons:"
cat "$overrides"
# Each override follows the comment that gives its reason.
awk '/^#/ { reason = 1; next } /^$/ { reason = 0; next } !reason { bad = 1; print }
     END { exit bad }' "$overrides" || fail "a lintian override above has no reason"

echo "== the desktop entry and the metainfo"
entry="$tmp/root/usr/share/applications/org.example.mzq.desktop"
metainfo="$tmp/root/usr/share/metainfo/org.example.mzq.metainfo.xml"
desktop-file-validate "$entry" || fail "desktop-file-validate found faults"
for line in Exec=/usr/games/mzq Terminal=true 'Categories=Game;LogicGame;' Icon=mzq; do
    grep -qxF "$line" "$entry" || fail "the desktop entry lacks the line $line"
done
for size in 48x48 256x256; do
    [ -f "$tmp/root/usr/share/icons/hicolor/$size/apps/mzq.png" ] || fail "no $size icon"
done
appstreamcli validate --no-net --pedantic "$metainfo" || fail "appstreamcli found faults"
python3 packaging/make_icon.py "$tmp/drawn"
for size in 48 256; do
    cmp -s "$tmp/drawn/linux/mzq-$size.png" "packaging/linux/mzq-$size.png" ||
        fail "packaging/linux/mzq-$size.png differs from what make_icon.py draws: run it again"
done

game="$tmp/root/usr/games/mzq"
notice="$tmp/root/usr/share/games/mzq/strings/notice1.mzq"
page="$tmp/root/usr/share/man/man6/mzq.6.gz"
doc="$tmp/root/usr/share/doc/mzq"
for f in "$game" "$notice" "$page" "$doc/copyright" "$doc/changelog.gz" "$doc/README.gz"; do
    [ -f "$f" ] || fail "the package lacks ${f#"$tmp/root"}"
done

echo "== the player's guide is the documentation"
[ ! -e "$doc/README.md" ] || fail "the developer README is in the package"
zcat "$doc/README.gz" >"$tmp/guide.txt"
grep -q '新游戏的读档码' "$tmp/guide.txt" || fail "the guide has no new-game code in Chinese"
grep -q 'Ctrl+Z' "$tmp/guide.txt" && grep -q 'kill -TSTP' "$tmp/guide.txt" ||
    fail "the guide does not say how Ctrl+Z and suspending work"
if grep -qE '^\[(unix|windows|web|end)' "$tmp/guide.txt" || grep -q 'mzq\.exe' "$tmp/guide.txt"; then
    fail "the guide holds parts that are not for Unix"
fi
zcat "$doc/changelog.gz" | grep -q "^mzq ($(dpkg-deb --field "$deb" Version))" ||
    fail "the changelog has no entry for the package's version"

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
grep -qF /usr/share/games/mzq/strings/notice1.mzq "$tmp/man.txt" ||
    fail "the manual page does not name the installed notice"

echo "== the game alone, installed without Debian's tools"
prefix="$tmp/prefix"
# Without GoogleTest to be found, configuring proves the tests stay off.
(cd "$one" && cmake --preset install --no-warn-unused-cli -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON >/dev/null &&
    cmake --build --preset install -j "${JOBS:-2}" >/dev/null &&
    cmake --install build-install --strip --prefix "$prefix" >/dev/null) ||
    fail "the install preset did not build and install"
[ ! -e "$one/build-install/tests" ] || fail "the install preset built the tests"
[ "$("$prefix/games/mzq" --lang zh -V)" = "谜阵奇趣录 v$(dpkg-deb --field "$deb" Version)" ] ||
    fail "the installed game does not run"
file "$prefix/games/mzq" | grep -q ', stripped' || fail "the installed program is not stripped"
zcat "$prefix/share/man/man6/mzq.6.gz" | grep -qF "$prefix/share/games/mzq/strings/notice1.mzq" ||
    fail "the manual page does not name $prefix"
grep -qxF "Exec=$prefix/games/mzq" "$prefix/share/applications/org.example.mzq.desktop" ||
    fail "the desktop entry does not start $prefix/games/mzq"
echo "ci-package: all passed"
