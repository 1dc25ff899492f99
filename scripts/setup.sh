#!/bin/sh
# Installs what building and testing mzq needs on Debian, if it is missing.
# Usage: scripts/setup.sh [extra-package ...]
set -eu
packages="cmake ninja-build g++ clang libgtest-dev libgmock-dev libvterm-dev
libbenchmark-dev curl openssl ca-certificates $*"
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
