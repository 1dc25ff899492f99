// The whole-frame notation the tests state screens in: what counts as the
// same screen, how a narrow window wraps the lines, and the listing a
// failure prints.
#include "support/frames.h"

#include <gtest/gtest.h>

#include <string>

namespace mzq::test {
namespace {

// Trailing blanks and empty rows at the bottom are no part of a screen;
// text and the colour of every glyph are.
TEST(Frames, SameFrame) {
    const frame want = {{"菜单 ", 7}, spans({{"新", 14}, {"·", 7}})};
    const struct {
        const char* name;
        frame got;
        bool same;
    } cases[] = {
        {"as stated", {{"菜单", "7777"}, {"新·", "ee7"}}, true},
        {"empty rows below", {{"菜单", 7}, {"新·", "ee7"}, {"", ""}, {"", ""}}, true},
        {"a glyph's colour", {{"菜单", "7777"}, {"新·", "ee8"}}, false},
        {"half a wide glyph's colour", {{"菜单", "7767"}, {"新·", "ee7"}}, false},
        {"other text", {{"菜单", 7}, {"新.", "ee7"}}, false},
        {"a row more", {{"菜单", 7}, {"新·", "ee7"}, {"x", 7}}, false},
        {"a row less", {{"菜单", 7}}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(same_frame(c.got, want), c.same) << c.name;
}

// A line wider than the window goes on in the next row; a wide glyph that
// would straddle the edge goes whole to the next row, as a terminal puts it.
TEST(Frames, WrappedAtTheWindowsEdge) {
    const frame line = {spans({{"ab", 10}, {"墙墙", 12}}), {"", 7}};
    EXPECT_TRUE(same_frame(wrapped(line, 5), {{"ab墙", "aacc"}, {"墙", 12}, {"", 7}}));
    EXPECT_TRUE(same_frame(wrapped(line, 3), {{"ab", 10}, {"墙", 12}, {"墙", 12}, {"", 7}}));
    EXPECT_TRUE(same_frame(wrapped(line, 80), line));
}

// The listing sets both frames side by side and marks the rows that differ.
TEST(Frames, SideBySideMarksTheRowsThatDiffer) {
    const std::string listing =
        side_by_side({{"same", 7}, {"wanted", 10}}, {{"same", 7}, {"wanted", 12}});
    EXPECT_NE(listing.find("    0 | same     | same\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find(">   1 | wanted   | wanted\n      | aaaaaa   | cccccc\n"),
              std::string::npos)
        << listing;
}

}  // namespace
}  // namespace mzq::test
