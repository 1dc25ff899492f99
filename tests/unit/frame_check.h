// Whole frames of the scripted console compared with what a screen should
// show, in the notation of support/frames.h: each line's text and the
// colour of every column, and nothing more below.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/screen/screen.h"
#include "support/frames.h"
#include "text/text.h"

namespace mzq::test {

// A screen model's rows as a frame, one colour id per column of its text,
// empty rows at the bottom left out.
inline frame frame_of(const screen& s) {
    frame got;
    for (int row = 0; row < s.rows(); ++row) {
        std::string colors;
        int width = text_width(s.row_text(row));
        for (int col = 0; col < width; ++col)
            colors += s.at(row, col).ch == U' ' ? '.' : color_id(s.color_at(row, col));
        got.emplace_back(s.row_text(row), colors);
    }
    while (!got.empty() && got.back().text.empty()) got.pop_back();
    return got;
}

// The screen shows exactly these lines from the top, in these colours, and
// nothing below them. On failure the message lists both side by side.
inline ::testing::AssertionResult shows(const screen& s, const frame& want) {
    frame got = frame_of(s);
    if (same_frame(got, want)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the frame differs:\n" << side_by_side(want, got);
}

}  // namespace mzq::test
