#!/bin/sh
# Makes the locales the end-to-end tests type Chinese in, a GBK and a
# GB18030 terminal, and the fault tests read the game's messages in, when
# they are missing: a fresh Debian has neither, so they are made from the
# locales package with localedef.
set -eu
"$(dirname "$0")/install-missing.sh" locales
sudo_cmd=""
[ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
for codeset in GBK GB18030; do
    if ! locale -a 2>/dev/null | grep -qix "zh_CN\.$codeset"; then
        echo "making the locale zh_CN.$codeset" >&2
        $sudo_cmd localedef -i zh_CN -f "$codeset" "zh_CN.$codeset"
    fi
done
