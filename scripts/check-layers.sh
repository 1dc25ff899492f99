#!/bin/sh
# Checks that includes point down the floors of src/ (DESIGN.md, Layers):
#   app -> screens, chapter1, save -> shell -> platform -> text
# and that nothing outside src/platform/ includes a back end's own folder
# (posix/, windows/, web/) or an OS header. Prints each include that points the
# wrong way and exits 1 if there is one. ctest runs it as the test "layers".
set -eu
cd "$(dirname "$0")/../src"

bad=0
# check FOLDERS PATTERN WHY: no file under FOLDERS includes a path matching PATTERN.
check() {
    hits=$(grep -rn -E "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($2)" $1 2>/dev/null || true)
    if [ -n "$hits" ]; then
        printf '%s\n%s\n\n' "$3" "$hits"
        bad=1
    fi
}

check "text" 'app/|screens/|chapter1/|save/|shell/|platform/' \
    "text/ is the bottom floor: it includes no other folder of the game:"
check "platform" 'app/|screens/|chapter1/|save/|shell/' \
    "platform/ includes nothing above it:"
check "shell" 'app/|screens/|chapter1/|save/' \
    "shell/ (the toolkit and the state) includes nothing above it:"
check "screens chapter1 save" 'app/' \
    "the screens include nothing of the top floor:"
check "app shell screens chapter1 save text" 'platform/(posix|windows|web)/' \
    "only the platform folder reaches a back end's own files:"
check "app shell screens chapter1 save text platform/input platform/screen platform/scripted platform/download" \
    'platform/(posix|windows|web)/' \
    "the shared platform parts include no back end's files:"
os='(unistd|termios|fcntl|signal|poll|pty|util|windows|io|conio|emscripten)\.h|sys/'
check "app shell screens chapter1 save text platform/input platform/screen platform/scripted platform/download" \
    "$os" "only the back ends include OS headers:"

exit $bad
