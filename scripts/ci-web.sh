#!/bin/sh
# CI for the browser version: Debian packages, npm ci (no browser download:
# the test drives Debian's chromium), the build, then the browser test, which
# plays the page in headless Chromium and prints "N passed, N failed".
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup-web.sh"
cd "$root/web"
npm ci --no-audit --no-fund
"$root/scripts/build-web.sh"
node "$root/web/test/play.mjs" "$root/build-web/site"
