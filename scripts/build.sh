#!/bin/sh
# Configures and builds mzq and its tests in build/ (after setup.sh).
set -eu
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default
