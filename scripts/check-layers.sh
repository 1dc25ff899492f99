#!/bin/sh
# Checks the layers of src/ (DESIGN.md, Layers):
#   app -> screens, chapter1, save -> shell -> platform -> text
# Includes point down the floors; every include of the game's own files names
# its path from src/ (no "../", no bare file name); only the platform's back
# ends (posix/, windows/, web/) include OS or third-party headers, and every
# other file includes only the standard headers listed below. Prints each
# include that breaks a rule and exits 1 if there is one. ctest runs it as the
# test "layers". The build enforces the floors too: each floor compiles
# against an include root that holds only its own headers and those below.
set -eu
cd "$(dirname "$0")/../src"

bad=0
# report WHY HITS: prints the hits under the rule they break, if any.
report() {
    if [ -n "$2" ]; then
        printf '%s\n%s\n\n' "$1" "$2"
        bad=1
    fi
}
# includes FOLDERS PATTERN: the include lines under FOLDERS whose path
# (after the opening quote or bracket) matches PATTERN.
includes() {
    grep -rn -E "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($2)" $1 2>/dev/null || true
}
# check FOLDERS PATTERN WHY: no file under FOLDERS includes a path matching PATTERN.
check() {
    report "$3" "$(includes "$1" "$2")"
}

check "text" 'app/|screens/|chapter1/|save/|shell/|platform/' \
    "text/ is the bottom floor: it includes no other folder of the game:"
check "platform" 'app/|screens/|chapter1/|save/|shell/' \
    "platform/ includes nothing above it:"
check "shell" 'app/|screens/|chapter1/|save/' \
    "shell/ (the toolkit and the state) includes nothing above it:"
check "screens chapter1 save" 'app/' \
    "the screens include nothing of the top floor:"

game="app shell screens chapter1 save text"
shared="platform/*.h platform/input platform/screen platform/scripted platform/download"
check "$game $shared" 'platform/(posix|windows|web)/' \
    "only a back end reaches a back end's own files:"

# Quoted includes name the game's own files by their path from src/.
floors="app|screens|chapter1|save|shell|platform|text"
everything="app screens chapter1 save shell platform text"
report "an include of the game's own files names its path from src/ (no ./, ../ or bare name):" \
    "$(grep -rn -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' $everything |
        grep -v -E "#[[:space:]]*include[[:space:]]*\"($floors)/" |
        grep -v -E '#[[:space:]]*include[[:space:]]*"([^"]*\.\./|\./)' || true)"
check "$everything" '[^">]*\.\./|\./' "no include climbs out of its folder with ../ or ./:"

# The standard headers that code outside the back ends may include. Left out
# on purpose: what would bypass the platform's interface (files and streams:
# <cstdio>, <fstream>, <iostream>, <filesystem>; signals, locales, threads).
std_headers='
    algorithm any array bitset cassert cctype cerrno cfloat charconv chrono cinttypes climits
    cmath complex cstdarg cstddef cstdint cstdlib cstring ctime cuchar cwchar cwctype deque
    exception forward_list functional initializer_list iomanip ios iosfwd istream iterator
    limits list map memory memory_resource new numeric optional ostream queue random ratio
    regex set sstream stack stdexcept streambuf string string_view system_error tuple
    type_traits typeindex typeinfo unordered_map unordered_set utility valarray variant vector'
# The game's handler for an uncaught exception stands in for the C++
# runtime's own, so it uses the runtime's ABI header and writes to stderr.
runtime_shim='app/terminate_message.cpp:cxxabi.h cstdio'

# system_includes FILES...: "file:line:header" for each <header> they include.
system_includes() {
    grep -n -H -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*<' "$@" 2>/dev/null |
        sed -E 's/^([^:]*:[0-9]+):[^<]*<([^>]*)>.*/\1:\2/' || true
}
outside_back_ends=$(find $game $shared -name '*.h' -o -name '*.cpp' | sort)
# shellcheck disable=SC2086
report "outside the platform's back ends, only the standard headers listed in this script:" \
    "$(system_includes $outside_back_ends | awk -F: -v std="$std_headers" -v shim="$runtime_shim" '
        BEGIN {
            n = split(std, names, /[[:space:]]+/)
            for (i = 1; i <= n; i++) allowed[names[i]] = 1
            split(shim, parts, ":")
            n = split(parts[2], names, " ")
            for (i = 1; i <= n; i++) shim_allowed[names[i]] = 1
        }
        !($3 in allowed) && !($1 == parts[1] && $3 in shim_allowed) { print $1 ":" $2 ": <" $3 ">" }')"

exit $bad
