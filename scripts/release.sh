#!/bin/sh
# Makes a release of the commit checked out into one folder: the source
# tarball, the Debian package, the Windows zip, the web site as a tarball and
# SHA256SUMS, then lists them with their sizes. It refuses a tree with
# changes that are not committed. Every artifact is built from the files of
# the source tarball, unpacked in a scratch folder, with SOURCE_DATE_EPOCH
# set to the commit's time, so two runs for one commit give the same bytes
# wherever and whenever they run (scripts/ci-package.sh checks it).
# Usage: scripts/release.sh [-o DIR]   (default: build-release/)
# Environment: JOBS (parallel build jobs, default 2); MZQ_RELEASE_WORK, a
# folder to build in and keep, so that a second run reuses the builds
# (default: a scratch folder, removed at the end).
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
out="$root/build-release"
if [ "${1:-}" = "-o" ] && [ $# -eq 2 ]; then
    out="$2"
    shift 2
fi
[ $# -eq 0 ] || {
    echo "usage: scripts/release.sh [-o DIR]" >&2
    exit 2
}

fail() {
    echo "release: $*" >&2
    exit 1
}
step() { printf '== %s\n' "$*" >&2; }

git rev-parse --verify -q HEAD >/dev/null 2>&1 || fail "not a git checkout with a commit"
if [ -n "$(git status --porcelain)" ]; then
    echo "release: a release is made from a commit, but these changes are not committed;" >&2
    echo "release: commit or stash them first:" >&2
    git status --short >&2
    exit 1
fi
version="$(sed -n 's/^project(mzq VERSION \([0-9][0-9.]*\).*/\1/p' CMakeLists.txt)"
[ -n "$version" ] || fail "no 'project(mzq VERSION x.y' line in CMakeLists.txt"
name="mzq-$version"
commit="$(git rev-parse --short HEAD)"

scripts/install-missing.sh cmake ninja-build g++ dpkg-dev file gzip python3 \
    g++-mingw-w64-x86-64 >&2
scripts/setup-web.sh >&2

umask 022
SOURCE_DATE_EPOCH="$(git log -1 --format=%ct HEAD)"
export SOURCE_DATE_EPOCH
jobs="${JOBS:-2}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
if [ -n "${MZQ_RELEASE_WORK:-}" ]; then
    mkdir -p "$MZQ_RELEASE_WORK"
    work="$(cd "$MZQ_RELEASE_WORK" && pwd)"
else
    work="$(mktemp -d)"
    trap 'rm -rf "$work"' EXIT
fi
mkdir -p "$work/logs"
src="$work/$name"

# Runs a step's commands with their output in a log, shown if they fail.
logged() {
    log="$work/logs/$1.log"
    shift
    if ! "$@" >"$log" 2>&1; then
        tail -n 40 "$log" >&2
        fail "$* failed; its log is above"
    fi
}

step "$name ($commit): the source tarball"
rm -f "$out/$name.tar.gz" "$out"/mzq_"$version"_*.deb "$out/$name-windows-x86_64.zip" \
    "$out/$name-web.tar.gz" "$out/SHA256SUMS"
git archive --format=tar --prefix="$name/" HEAD | gzip -9n >"$out/$name.tar.gz"
# A kept work folder keeps its build folders, and gets every source file anew.
if [ -d "$src" ]; then
    find "$src" -mindepth 1 -maxdepth 1 ! -name 'build-*' -exec rm -rf {} +
fi
tar -xzf "$out/$name.tar.gz" -C "$work"

step "the Debian package"
logged deb sh "$src/scripts/package-deb.sh"
deb="$(tail -n 1 "$work/logs/deb.log")"
said="$("$src/build-deb/mzq" --lang zh -V)"
[ "$said" = "谜阵奇趣录 v$version" ] || fail "the game says '$said', but CMake's version is $version"
cp "$deb" "$out/"

step "the Windows zip"
windows() {
    cd "$src"
    cmake --preset windows -DMZQ_BUILD_TESTS=OFF
    cmake --build --preset windows -j "$jobs"
    cmake --build build-windows --target package
}
logged windows windows
cp "$src/build-windows/$name-windows-x86_64.zip" "$out/"

step "the web site"
logged web sh "$src/scripts/build-web.sh"
tar --sort=name --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 --numeric-owner \
    --mode=go-w,a-x,a+X --format=gnu --transform="s,^site,$name-web," \
    -C "$src/build-web" -cf - site | gzip -9n >"$out/$name-web.tar.gz"

cd "$out"
sha256sum "$name.tar.gz" "$(basename "$deb")" "$name-windows-x86_64.zip" "$name-web.tar.gz" \
    >SHA256SUMS
step "made in $out:"
for f in "$name.tar.gz" "$(basename "$deb")" "$name-windows-x86_64.zip" "$name-web.tar.gz" \
    SHA256SUMS; do
    printf '%10s bytes  %s\n' "$(wc -c <"$f" | tr -d ' ')" "$f"
done
