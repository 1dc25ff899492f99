#!/bin/sh
# Builds the browser version into build-web/site/ (index.html, host.js, mzq.js,
# mzq.wasm, xterm.mjs): a static folder that any web host can serve.
# Needs Debian's emscripten and node-acorn (scripts/setup-web.sh installs them).
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root/web"
# npm ci again when a package the build needs is missing (one added since).
[ -d node_modules/@xterm/xterm ] && [ -x node_modules/.bin/terser ] || npm ci --no-audit --no-fund
cd "$root"
cmake --preset web >/dev/null
cmake --build --preset web
