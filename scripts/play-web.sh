#!/bin/sh
# Plays mzq in the browser: installs what is missing, builds the page, and
# serves it on http://127.0.0.1:8080/ (PORT=... to change) until Ctrl+C.
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup-web.sh"
"$root/scripts/build-web.sh" >/dev/null
exec node "$root/web/serve.mjs" "$root/build-web/site" "${PORT:-8080}"
