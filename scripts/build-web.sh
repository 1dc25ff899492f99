#!/bin/sh
# Builds the browser version into build-web/site/ (index.html, host.js, mzq.js,
# mzq.wasm, xterm.js): a static folder that any web host can serve.
# Needs Debian's emscripten and node-acorn (scripts/setup-web.sh installs them).
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root/web"
[ -d node_modules/@xterm/xterm ] || npm ci --no-audit --no-fund
cd "$root"
cmake --preset web >/dev/null
cmake --build --preset web
