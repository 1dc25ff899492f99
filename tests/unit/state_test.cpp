// The global state: its start-of-run values and the layout of c.
#include "shell/state.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace mzq {
namespace {

// A fresh run: normal difficulty, stories shown, locked names hidden, and
// no coins, progress, achievements or news.
TEST(State, StartOfRunValues) {
    c[difficulty] = 3;
    EXPECT_EQ(current_difficulty(), difficulty_level::hard);
    c[hide_story] = 1;
    c[show_all_levels] = 1;
    coin = 250;
    ac[0] = ac[1] = 1;
    cs[1] = 5;
    content = "1";
    reset_state();
    EXPECT_EQ(c[difficulty], 2);
    EXPECT_EQ(current_difficulty(), difficulty_level::normal);
    EXPECT_EQ(c[hide_story], 0);
    EXPECT_EQ(c[show_all_levels], 0);
    EXPECT_EQ(coin, 0);
    EXPECT_EQ(ac[0] + ac[1], 0);
    EXPECT_EQ(cs[0] + cs[1] + cs[2], 0);
    EXPECT_TRUE(content.empty());
}

// Each map sits at its offset with its single door, and every word of c
// outside the settings and the maps holds 0.
TEST(State, MapsAtTheirOffsets) {
    reset_state();
    struct {
        int offset, rows, cols, door_row, door_col;
    } const maps[] = {
        {map1, 10, 10, 8, 1}, {map2, 12, 12, 10, 10}, {map3, 12, 12, 1, 10},
        {map4, 15, 15, 7, 1}, {map5, 10, 30, 1, 28},
    };
    bool in_map[960] = {};
    for (const auto& m : maps) {
        const std::int32_t* cells = c + m.offset;
        int size = m.rows * m.cols;
        EXPECT_EQ(std::count(cells, cells + size, 2), 1) << m.offset;
        EXPECT_EQ(cells[m.door_row * m.cols + m.door_col], 2) << m.offset;
        EXPECT_EQ(cells[0], 1) << m.offset;         // top-left corner is wall
        EXPECT_EQ(cells[size - 1], 1) << m.offset;  // and so is bottom-right
        std::fill(in_map + m.offset, in_map + m.offset + size, true);
    }
    for (int word = 4; word < 960; ++word) {
        if (!in_map[word]) {
            EXPECT_EQ(c[word], 0) << "word " << word;
        }
    }
}

}  // namespace
}  // namespace mzq
