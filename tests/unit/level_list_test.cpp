// The chapter-1 level list and the level briefings.
#include <gtest/gtest.h>

#include <string>

#include "unit/play.h"

namespace mzq::test {
namespace {

using LevelList = play_test;

const char* const hint =
    "如果想游玩关卡,请按下关卡编号+3对应的数字按键\n小贴士:单击按键B即可返回首页!";

// The list's text follows the progress; show_all_levels names locked levels
// and the sixth level.
TEST_F(LevelList, LinesByProgressAndShowAll) {
    struct list_case {
        int progress, show_all;
        std::string levels;
    };
    const list_case cases[] = {
        {0, 0,
         "第一关:初探矩阵(冒险中)\n第二关:暂未解锁\n第三关:暂未解锁\n第四关:暂未解锁\n"
         "第五关:暂未解锁\n第六关:暂未制作,敬请期待!"},
        {2, 1,
         "第一关:初探矩阵(已通关)\n第二关:千万别手欠!(已通关)\n第三关:我的密码!(冒险中)\n"
         "第四关:两面夹击(未解锁)\n第五关:天黑请闭眼(未解锁)\n第六关:大逃亡(敬请期待)"},
        {4, 0,
         "第一关:初探矩阵(已通关)\n第二关:千万别手欠!(已通关)\n第三关:我的密码!(已通关)\n"
         "第四关:两面夹击(已通关)\n第五关:天黑请闭眼(冒险中)\n第六关:暂未制作,敬请期待!"},
        {5, 1,
         "第一关:初探矩阵(已通关)\n第二关:千万别手欠!(已通关)\n第三关:我的密码!(已通关)\n"
         "第四关:两面夹击(已通关)\n第五关:天黑请闭眼(已通关)\n第六关:大逃亡(敬请期待)"},
    };
    for (const auto& lc : cases) {
        start_with(lc.progress, normal);
        c[show_all_levels] = lc.show_all;
        EXPECT_FALSE(play(ch_case1, ""));
        EXPECT_EQ(last_frame().text(), "开始冒险吧!\n" + lc.levels + "\n\n" + hint)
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
    const char* const titles[] = {"第一关:初探矩阵", "第二关:千万别手欠!", "第三关:我的密码!",
                                  "第四关:两面夹击", "第五关:天黑请闭眼"};
    const char* const ratings[5][3] = {
        {"综合难度:1.0 坑人指数:0.5", "综合难度:1.0 坑人指数:0.6", "综合难度:1.0 坑人指数:0.6"},
        {"综合难度:1.1 坑人指数:0.6", "综合难度:1.1 坑人指数:0.7", "综合难度:1.1 坑人指数:0.8"},
        {"综合难度:1.0 坑人指数:0.9", "综合难度:1.0 坑人指数:1.0", "综合难度:1.1 坑人指数:1.0"},
        {"综合难度:1.0 坑人指数:0.9", "综合难度:1.1 坑人指数:1.0", "综合难度:1.2 坑人指数:1.0"},
        {"综合难度:1.1 坑人指数:0.9", "综合难度:1.1 坑人指数:0.9", "综合难度:1.2 坑人指数:1.0"},
    };
    const struct {
        difficulty_level d;
        const char* name;
        int attr;
    } modes[] = {{easy, "简单模式", 10}, {normal, "普通模式", 14}, {hard, "困难模式", 12}};
    for (int n = 1; n <= 5; ++n) {
        for (int m = 0; m < 3; ++m) {
            SCOPED_TRACE("level " + std::to_string(n) + " " + modes[m].name);
            start_with(5, modes[m].d);
            play(ch_case1, std::string(1, static_cast<char>('3' + n)));
            ASSERT_GE(con().frames().size(), 2u);
            frame want = {title_line(),
                          {titles[n - 1], 7},
                          spans({{"当前难度:", 8}, {modes[m].name, modes[m].attr}}),
                          {ratings[n - 1][m], 13}};
            if (n <= 4) want.emplace_back("游戏将在3秒后开始", 3);
            EXPECT_TRUE(shows(con().frames()[1], want));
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
