// The screen model's cursor moves, resizing, and overwriting half of a wide
// glyph, which the terminal back end relies on to know what a terminal shows.
#include <gtest/gtest.h>

#include "platform/screen/screen.h"

namespace mzq {
namespace {

// Writing over one half of a wide glyph blanks its other half, as terminals do.
TEST(ScreenEdit, OverwritingHalfAWideGlyph) {
    screen s(2, 10);
    s.write("你好吗");
    s.move_to(0, 1);  // the right half of 你
    s.write("a");
    EXPECT_EQ(s.row_text(0), " a好吗");
    s.move_to(0, 2);  // the left half of 好
    s.write("b");
    EXPECT_EQ(s.row_text(0), " ab 吗");
    s.move_to(0, 3);  // a wide glyph over the blank and the left half of 吗
    s.write("我");
    EXPECT_EQ(s.row_text(0), " ab我");
    EXPECT_EQ(s.at(0, 5).ch, U' ');
}

// Cursor moves clamp to the screen and cancel a pending wrap.
TEST(ScreenEdit, MoveToClampsAndCancelsWrap) {
    screen s(3, 4);
    s.write("abcd");
    s.move_to(0, 0);
    s.write("x");
    EXPECT_EQ(s.row_text(0), "xbcd");
    EXPECT_EQ(s.row_text(1), "");
    s.move_to(9, -3);
    EXPECT_EQ(s.cursor_row(), 2);
    EXPECT_EQ(s.cursor_col(), 0);
}

// A resize keeps what fits from the top-left corner, blanks a wide glyph cut
// by the new edge, and keeps the colour and (clamped) cursor.
TEST(ScreenEdit, ResizeKeepsTopLeft) {
    screen s(4, 8);
    s.set_color(12);
    s.write("ab你好\nline2\nline3");
    s.resize(2, 5);
    EXPECT_EQ(s.rows(), 2);
    EXPECT_EQ(s.cols(), 5);
    EXPECT_EQ(s.row_text(0), "ab你");
    EXPECT_EQ(s.row_text(1), "line2");
    EXPECT_EQ(s.color(), 12);
    EXPECT_EQ(s.cursor_row(), 1);
    s.resize(3, 3);
    EXPECT_EQ(s.row_text(0), "ab");  // 你 at columns 2-3 lost its right half
    s.resize(5, 12);
    EXPECT_EQ(s.row_text(0), "ab");
    EXPECT_EQ(s.row_text(4), "");
}

}  // namespace
}  // namespace mzq
