// Colour checks on the scripted console's screen model.
#pragma once

#include <string_view>

#include "platform/screen/screen.h"
#include "text/text.h"

namespace mzq::test {

constexpr int absent = -1;
constexpr int mixed = -2;

// The colour that every cell of text has where it first appears on the
// screen: absent if the text is not there, mixed if its cells differ.
inline int text_color(const screen& s, std::string_view text) {
    int row = 0, col = 0;
    if (!s.find(text, row, col)) return absent;
    int color = s.color_at(row, col);
    while (!text.empty()) {
        char32_t cp;
        text.remove_prefix(utf8_decode(text, cp));
        if (cp != U' ' && s.color_at(row, col) != color) return mixed;
        col += glyph_width(cp);
    }
    return color;
}

}  // namespace mzq::test
