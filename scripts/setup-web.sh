#!/bin/sh
# Installs what the browser build and its test need on Debian, if missing:
# emscripten (the compiler), node-acorn (emscripten's linker needs it on
# NODE_PATH), chromium (the test's browser), fonts-wqy-microhei (CJK glyphs in
# screenshots), openssl (the test's HTTPS news host), gettext (msgfmt compiles
# the translations into the game), and Node with npm.
set -eu
packages="cmake ninja-build emscripten node-acorn chromium fonts-wqy-microhei openssl
ca-certificates gettext nodejs"
command -v npm >/dev/null 2>&1 || packages="$packages npm"
# shellcheck disable=SC2086
exec "$(dirname "$0")/install-missing.sh" $packages
