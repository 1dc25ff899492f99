#!/bin/sh
# CI for the Windows console build: installs mingw-w64 and wine from Debian's
# packages, cross-builds mzq.exe and mzq_tests.exe with the `windows` preset,
# runs the unit tests under wine, then checks the real executable: its
# version line, its help in Windows notation, a scripted game that saves, a
# folder named in Chinese, the exe run without its files, the console path in
# wine's terminal console on a pseudo-terminal (with the colours of a blue
# console), and how the game ends in a window of its own. Then it builds the
# release zip, checks its contents, and plays the unpacked game started from
# another folder.
# Environment: JOBS (parallel build jobs, default 2), WINEPREFIX (default: a
# prefix of its own under build-windows/, made on the first run).
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
"$root/scripts/setup.sh" g++-mingw-w64-x86-64 wine64 python3 python3-pyte
# Debian's own python, which the python3-* packages serve (one found first on
# PATH, such as pyenv's, would not see pyte).
python=/usr/bin/python3

# Debian keeps the wine64 loader off PATH.
wine="$(command -v wine64 || echo /usr/lib/wine/wine64)"
export WINEDEBUG=-all
export WINEPREFIX="${WINEPREFIX:-$root/build-windows/wineprefix}"
# No Mono or Gecko: the prefix is made without asking to download them.
export WINEDLLOVERRIDES="mscoree=;mshtml="
# The game speaks the user's language, and wine's user interface language is
# English: the checks of the Chinese screens run with the messages' locale
# set to C, where the game speaks its own language (as gettext programs do on
# Windows, it reads the locale variables before the user interface language).
export LC_MESSAGES=C

fail() {
    echo "ci-windows: $*" >&2
    exit 1
}

cmake --preset windows >/dev/null
cmake --build --preset windows -j "${JOBS:-2}"

echo "== unit tests under wine"
(cd build-windows/tests && "$wine" ./mzq_tests.exe) || fail "unit tests failed"

echo "== mzq.exe -V"
version="$("$wine" build-windows/mzq.exe -V | tr -d '\r')"
[ "$version" = "谜阵奇趣录 v0.5" ] || fail "mzq.exe -V printed '$version'"

echo "== mzq.exe -h: paths and variables as cmd writes them"
help="$("$wine" build-windows/mzq.exe -h | tr -d '\r')"
for want in '%MZQ_NEWS_HOST%' 'file\userdata.txt' 'strings\notice1.mzq'; do
    printf '%s' "$help" | grep -qF "$want" || fail "mzq.exe -h does not say $want"
done
for unwanted in '$MZQ_NEWS_HOST' 'file/' 'strings/'; do
    if printf '%s' "$help" | grep -qF "$unwanted"; then fail "mzq.exe -h says $unwanted"; fi
done

echo "== scripted game: log in, save"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
run="$tmp/run"
mkdir "$run"
(cd "$run" && printf '0an 0\n0' | "$wine" "$root/build-windows/mzq.exe" --instant >out.txt) ||
    fail "scripted game did not end with status 0"
code="$(cat "$run/file/userdata.txt" 2>/dev/null || true)"
case "$code" in
    ???n) [ "$(printf %s "$code" | wc -c)" -eq 4 ] || fail "bad save code '$code'" ;;
    *) fail "file/userdata.txt holds '$code', not a saved code" ;;
esac

echo "== the user's language: English where wine's user interface is, Chinese with --lang zh"
# Each clear is a form feed before the screen's first line.
english="$(cd "$run" && printf 'K00n 0\n1' |
    env -u LC_MESSAGES -u LC_ALL -u LANG "$wine" "$root/build-windows/mzq.exe" --instant | tr -d '\r\f')"
for line in "Offline login" "Choose the chapter you want to play:" "Let the adventure begin!"; do
    printf '%s\n' "$english" | grep -qxF "$line" || fail "no English line '$line' in: $english"
done
chinese="$(cd "$run" && printf 'K00n 0\n1' |
    env -u LC_MESSAGES -u LC_ALL -u LANG "$wine" "$root/build-windows/mzq.exe" --instant --lang zh |
    tr -d '\r\f')"
printf '%s\n' "$chinese" | grep -qxF "开始冒险吧!" || fail "--lang zh did not play in Chinese: $chinese"

echo "== -C with a folder named in Chinese"
mkdir "$tmp/中文目录"
(cd "$tmp" && printf 'K00n 0\n0' | "$wine" "$root/build-windows/mzq.exe" --instant -C 中文目录 >/dev/null) ||
    fail "-C 中文目录 did not play"
[ "$(cat "$tmp/中文目录/file/userdata.txt" 2>/dev/null)" = "K00n" ] ||
    fail "-C 中文目录: no save in that folder"

echo "== the exe run alone (as from inside the zip): it says so, then plays"
mkdir "$tmp/alone"
cp build-windows/mzq.exe "$tmp/alone/"
(cd "$tmp/alone" && printf 'K00n 0\n0' | "$wine" ./mzq.exe --instant >out.txt 2>err.txt) ||
    fail "the exe run alone did not play"
# One line, in the player's language (Chinese or English), naming the file.
[ "$(wc -l <"$tmp/alone/err.txt")" -eq 1 ] && grep -qF 'strings\notice1.mzq' "$tmp/alone/err.txt" ||
    fail "the exe run alone did not say that its files are missing: $(cat "$tmp/alone/err.txt")"
[ "$(cat "$tmp/alone/file/userdata.txt" 2>/dev/null)" = "K00n" ] ||
    fail "the exe run alone did not save where it was started"

echo "== console path: line input, pauses, colours, clears, title, the end of a run"
mkdir "$tmp/console"
"$python" tests/windows/console_check.py "$wine" "$root/build-windows/mzq.exe" "$tmp/console" ||
    fail "the console check failed"

echo "== release zip"
cmake --build build-windows --target package >/dev/null
zip="build-windows/mzq-0.5-windows-x86_64.zip"
"$python" tests/windows/package_check.py "$zip" packaging/make_icon.py ||
    fail "the release zip is not right"

echo "== the unpacked zip started from another folder"
mkdir "$tmp/unpacked" "$tmp/elsewhere"
(cd "$tmp/unpacked" && cmake -E tar xf "$root/$zip")
game="$tmp/unpacked/mzq-0.5-windows-x86_64"
# Ctrl+Z on the menu opens the notice board: its title must show.
title="$("$python" -c 'import sys; print(open(sys.argv[1], "rb").read(17).decode("gbk").strip())' \
    "$game/strings/notice1.mzq")"
(cd "$tmp/elsewhere" && printf 'K00n 0\n\032' | "$wine" "$game/mzq.exe" --instant >notice.txt 2>err.txt) ||
    fail "the unpacked game did not play from another folder"
[ ! -s "$tmp/elsewhere/err.txt" ] || fail "the unpacked game complained: $(cat "$tmp/elsewhere/err.txt")"
grep -qF "$title" "$tmp/elsewhere/notice.txt" ||
    fail "started from another folder, the notice board does not show '$title'"
echo "ci-windows: all passed (save code $code)"
