#!/bin/sh
# Plays mzq in the browser: installs what is missing, builds the page (its
# progress shown), and serves it on http://127.0.0.1:8080/ (PORT=... to
# change) until Ctrl+C.
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
echo "mzq: checking the packages the browser build needs" >&2
"$root/scripts/setup-web.sh"
echo "mzq: building the page into build-web/site/ (a few minutes the first time)" >&2
"$root/scripts/build-web.sh"
exec node "$root/web/serve.mjs" "$root/build-web/site" "${PORT:-8080}"
