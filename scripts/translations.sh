#!/bin/sh
# The translations against the sources (gettext's xgettext, msgmerge, msgcmp).
#   sh scripts/translations.sh update   extracts every text marked for the
#       catalogue (tr, tr_msg, N_, NC_) into the template po/mzq.pot and merges it
#       into each po/LL.po: new texts come in untranslated, gone ones go.
#   sh scripts/translations.sh [check]  fails (status 1) when the template is
#       not what the sources hold, when a po/LL.po lacks a translation of a
#       marked text (or holds it only as fuzzy), or when a text with Chinese
#       in it is not marked at all, but the one-glyph pictures of the mazes.
# ctest runs the check as the test "translations".
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

find src -name '*.cpp' -o -name '*.h' | LC_ALL=C sort >"$tmp/files"
# The template has no source locations and no date, so that it changes only
# when a text does.
extract() {
    xgettext --from-code=UTF-8 --language=C++ --add-comments=TRANSLATORS: --no-location \
        --sort-output --package-name=mzq --package-version=0.5 \
        --keyword=tr:1,1t --keyword=tr:1c,2,2t --keyword=tr_msg --keyword=N_ --keyword=NC_:1c,2 \
        --files-from="$tmp/files" -o "$1"
    sed -i -e '/^"POT-Creation-Date: /d' \
        -e '1s/.*/# The texts of 谜阵奇趣录 (mzq): po\/LL.po translates them into language LL./' "$1"
}

if [ "${1:-check}" = update ]; then
    extract po/mzq.pot
    for po in po/*.po; do
        msgmerge --quiet --update --backup=none --no-fuzzy-matching "$po" po/mzq.pot
        msgattrib --no-obsolete -o "$po" "$po"
    done
    exit 0
fi

bad=0
extract "$tmp/mzq.pot"
if ! cmp -s "$tmp/mzq.pot" po/mzq.pot; then
    echo "po/mzq.pot is not what the sources hold: run sh scripts/translations.sh update"
    diff -u po/mzq.pot "$tmp/mzq.pot" | head -40 || true
    bad=1
fi
for po in po/*.po; do
    if ! msgcmp "$po" "$tmp/mzq.pot"; then
        echo "$po lacks the translations above"
        bad=1
    fi
done

# Each entry's text on one line, to compare the marked texts with every
# string of the sources.
entries() {
    awk '/^msgid / { id = substr($0, 7); open = 1; next }
         /^"/ && open { id = id $0; next }
         /^msgstr/ { if (id != "\"\"") print id; open = 0 }' "$1" | LC_ALL=C sort -u
}
xgettext --from-code=UTF-8 --language=C++ --extract-all --no-location --files-from="$tmp/files" \
    -o "$tmp/all.pot" 2>/dev/null
entries "$tmp/mzq.pot" >"$tmp/marked"
entries "$tmp/all.pot" >"$tmp/all"
# Texts with Chinese in them (a UTF-8 character whose first byte is E3 to E9:
# CJK glyphs, their punctuation and full-width forms), longer than one glyph.
LC_ALL=C comm -23 "$tmp/all" "$tmp/marked" |
    LC_ALL=C awk '/[\343-\351\357]/ { t = $0; gsub(/""/, "", t); if (length(t) > 5) print }' \
        >"$tmp/unmarked"
if [ -s "$tmp/unmarked" ]; then
    echo "texts with Chinese that are not marked for the catalogue (tr, tr_msg or N_):"
    cat "$tmp/unmarked"
    bad=1
fi
exit $bad
