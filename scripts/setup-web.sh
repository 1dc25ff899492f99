#!/bin/sh
# Installs what the browser build and its test need on Debian, if missing:
# emscripten (the compiler), node-acorn (emscripten's linker needs it on
# NODE_PATH), chromium (the test's browser), fonts-wqy-microhei (CJK glyphs in
# screenshots), openssl (the test's HTTPS news host), and Node with npm.
set -eu
packages="cmake ninja-build emscripten node-acorn chromium fonts-wqy-microhei openssl
ca-certificates nodejs"
command -v npm >/dev/null 2>&1 || packages="$packages npm"
missing=""
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' ||
        missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "installing:$missing" >&2
sudo_cmd=""
[ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo_cmd apt-get update -qq
# shellcheck disable=SC2086
$sudo_cmd apt-get install -y -qq --no-install-recommends $missing
