// The chapter-1 level list and the level briefings.
#include <gtest/gtest.h>

#include <string>

#include "support/game_screens.h"
#include "unit/play.h"

namespace mzq::test {
namespace {

using LevelList = play_test;

// The list's text and colours follow the progress; show_all_levels names
// locked levels and the sixth level.
TEST_F(LevelList, LinesByProgressAndShowAll) {
    const struct {
        int progress;
        bool show_all;
    } cases[] = {{0, false}, {2, true}, {4, false}, {5, true}};
    for (const auto& lc : cases) {
        start_with(lc.progress, normal);
        c[show_all_levels] = lc.show_all ? 1 : 0;
        EXPECT_FALSE(play(ch_case1, ""));
        EXPECT_TRUE(shows(last_frame(), level_list(lc.progress, lc.show_all)))
            << lc.progress << "/" << lc.show_all;
    }
}

// Cleared lines are bright green, the level in progress bright red, locked
// ones grey; the frame around them is grey, blue and finally white.
TEST_F(LevelList, ColoursByProgress) {
    for (int p = 0; p <= 5; ++p) {
        for (int show_all = 0; show_all <= 1; ++show_all) {
            start_with(p, normal);
            c[show_all_levels] = show_all;
            play(ch_case1, "");
            const screen& s = last_frame();
            EXPECT_EQ(s.color_at(0, 0), 8);
            for (int n = 1; n <= 5; ++n) {
                int want = n <= p ? 10 : n == p + 1 ? 12 : 8;
                EXPECT_EQ(s.color_at(n, 0), want) << "progress " << p << " level " << n;
            }
            EXPECT_EQ(s.color_at(6, 0), 8);
            EXPECT_EQ(s.color_at(8, 0), 9);
            EXPECT_EQ(s.color_at(9, 0), 9);
            EXPECT_EQ(s.color(), 7);
        }
    }
}

// A locked level's key falls through: alone it redraws the list, and B
// behind it (or held with it) goes back without a briefing.
TEST_F(LevelList, LockedKeyDoesNothing) {
    start_with(0, normal);
    EXPECT_FALSE(play(ch_case1, "5"));
    EXPECT_EQ(con().pauses(), 2);

    EXPECT_TRUE(play(ch_case1, "5b"));
    EXPECT_EQ(con().pauses(), 2);
    EXPECT_TRUE(play(ch_case1, "(5b)"));
    EXPECT_EQ(con().pauses(), 1);
    EXPECT_TRUE(con().sleeps().empty());
    EXPECT_EQ(con().last_frame_with("当前难度:"), nullptr);
}

// Keys 4 and B together start level 1: the level keys are tested first.
TEST_F(LevelList, LevelKeyBeatsB) {
    start_with(0, normal);
    EXPECT_FALSE(play(ch_case1, "(4b)"));
    EXPECT_TRUE(con().last_frame_with("第一关:初探矩阵") != nullptr);
    EXPECT_EQ(last_frame().row_text(0), "尝试着使用W,A,S,D控制角色进入大门吧!");
}

// Every open level's briefing: the title line, the level in white, the
// mode in its colour, the rating in bright magenta, the start line in dark
// cyan for levels 1 to 4, then a 3000 ms wait before the level runs.
TEST_F(LevelList, BriefingPerLevelAndDifficulty) {
    for (int n = 1; n <= 5; ++n) {
        for (difficulty_level d : {easy, normal, hard}) {
            SCOPED_TRACE("level " + std::to_string(n) + " difficulty " +
                         std::to_string(static_cast<int>(d)));
            start_with(5, d);
            play(ch_case1, std::string(1, static_cast<char>('3' + n)));
            ASSERT_GE(con().frames().size(), 2u);
            EXPECT_TRUE(shows(con().frames()[1], briefing(n, d)));
            ASSERT_FALSE(con().sleeps().empty());
            EXPECT_EQ(con().sleeps().front(), 3000);
        }
    }
}

// Whatever the level's outcome, the list returns as soon as the level does,
// so the player is back at the main menu.
TEST_F(LevelList, ReturnsAfterTheLevel) {
    start_with(0, normal);
    EXPECT_TRUE(play(ch_case1, "4" + routes::level1::win));
    EXPECT_EQ(cs[1], 1);
    start_with(1, normal);
    EXPECT_TRUE(play(ch_case1, "5a "));  // level 2 lost at once
    EXPECT_EQ(cs[1], 1);
}

}  // namespace
}  // namespace mzq::test
