#!/bin/sh
# Installs what building and testing mzq needs on Debian, if it is missing.
# Usage: scripts/setup.sh [extra-package ...]
set -eu
# shellcheck disable=SC2086
exec "$(dirname "$0")/install-missing.sh" cmake ninja-build g++ clang libgtest-dev libgmock-dev \
    libvterm-dev libbenchmark-dev gettext clang-format clang-tidy curl openssl ca-certificates "$@"
