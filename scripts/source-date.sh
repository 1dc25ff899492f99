#!/bin/sh
# Prints the time every release artifact carries, in seconds since 1970
# (SOURCE_DATE_EPOCH): the time of the commit it is built from. In a source
# tarball made by `git archive` the stamp below holds that time already
# (.gitattributes: export-subst), so a build from the tarball gives the same
# bytes as the release built from the checkout.
set -eu
stamp='$Format:%ct$'
case "$stamp" in
    *[!0-9]*) git -C "$(dirname "$0")/.." log -1 --format=%ct ;;
    *) echo "$stamp" ;;
esac
