#!/bin/sh
# Builds the Debian package build-deb/mzq_<version>_<arch>.deb: a release
# build for /usr with Debian's hardening flags (dpkg-buildflags), stripped,
# its Depends worked out by dpkg-shlibdeps. Prints the package's full path.
# The package is reproducible: its files carry the commit's time
# (SOURCE_DATE_EPOCH, scripts/source-date.sh) and the build's paths are
# mapped away, so the same commit gives the same bytes in any folder.
# Environment: JOBS (parallel build jobs, default 2), SOURCE_DATE_EPOCH.
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
"$root/scripts/setup.sh" dpkg-dev file >&2
umask 022
SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-$(sh scripts/source-date.sh)}"
export SOURCE_DATE_EPOCH

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS
# The flags count only when the build folder is first configured.
rm -f build-deb/CMakeCache.txt
cmake --preset deb >/dev/null
cmake --build --preset deb -j "${JOBS:-2}" >&2
rm -f build-deb/mzq_*.deb
cpack --preset deb >&2
ls "$root"/build-deb/mzq_*.deb
