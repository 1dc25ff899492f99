// Short key scripts and grid views for the maze level tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/screen/screen.h"
#include "platform/scripted/scripted.h"

namespace mzq::test {

// A key script in a short notation: every letter or digit is a tap of that
// key, "(ds)" presses D and S together for one turn, spaces are ignored.
// "dd (ds) w" taps D twice, holds D+S for one turn, then taps W.
inline std::string keys(std::string_view notation) {
    std::string plain;
    for (char ch : notation) {
        if (ch != ' ') plain += ch;
    }
    return mzq::keys(plain);
}

inline std::string repeat(std::string_view s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// The text of n screen rows starting at first.
inline std::vector<std::string> rows_of(const screen& s, int first, int n) {
    std::vector<std::string> out;
    for (int row = first; row < first + n; ++row) out.push_back(s.row_text(row));
    return out;
}

// Whether the frame is an ending screen that shows this piece of its story
// and ends with an empty line and this prompt.
inline bool ending_shows(const screen& s, std::string_view story_part, std::string_view prompt) {
    const std::string text = s.text();
    const std::string tail = "\n\n" + std::string(prompt);
    return text.find(story_part) != std::string::npos && text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace mzq::test
