// Compares a recorded frame with the lines a screen should show, each line
// in one colour.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/screen/screen.h"

namespace mzq::test {

struct shown_line {
    std::string text;
    int color;  // of every glyph on the line; unused for an empty line
};

// The frame shows exactly these lines from the top, each glyph in its line's colour.
inline void expect_lines(const screen& s, const std::vector<shown_line>& lines) {
    std::string want;
    for (std::size_t i = 0; i < lines.size(); ++i) want += (i ? "\n" : "") + lines[i].text;
    EXPECT_EQ(s.text(), want);
    for (std::size_t r = 0; r < lines.size() && static_cast<int>(r) < s.rows(); ++r) {
        int row = static_cast<int>(r);
        for (int col = 0; col < s.cols(); ++col) {
            char32_t ch = s.at(row, col).ch;
            if (ch == U' ' || ch == 0 || s.color_at(row, col) == lines[r].color) continue;
            ADD_FAILURE() << "line " << r << " \"" << lines[r].text << "\" column " << col
                          << " has colour " << s.color_at(row, col) << ", not " << lines[r].color;
            break;
        }
    }
}

}  // namespace mzq::test
