// The achievements screen: each achievement's name and description follow
// its own flag.
#include <string>
#include <vector>

#include "fixture.h"
#include "frame_check.h"
#include "screens/screens.h"

namespace mzq::test {
namespace {

using AchievementsScreen = game_test;

// Appends a description's lines in white.
void add_lines(frame& lines, const std::vector<std::string>& texts) {
    for (const auto& t : texts) lines.push_back({t, 7});
}

frame expected(bool first, bool second) {
    frame lines = {{"成就列表(2)", 9}, {"成就1:[数学天才!]", first ? 10 : 8}};
    if (first) {
        add_lines(lines, {"获得难度:简单", "获得条件:在第四关内使用电视收听喵喵的发言",
                          "描述:谁教你这么计算的???"});
    } else {
        add_lines(lines,
                  {"获得难度:简单", "获得条件:-", "描述:-", "该成就暂未解锁,快去冒险模式探险吧!"});
    }
    lines.push_back({"成就2:[极限拉扯I]", second ? 10 : 8});
    if (second) {
        add_lines(lines, {"获得难度:中等", "获得条件:在第五关触发机制怪并在追逐中成功抵达终点",
                          "描述:都说怪物很厉害,原来不过如此!"});
    } else {
        add_lines(lines,
                  {"获得难度:中等", "获得条件:-", "描述:-", "该成就暂未解锁,快去冒险模式探险吧!"});
    }
    add_lines(lines, {"", "按任意键返回首页"});
    return lines;
}

// For every pair of flags, each name is green when earned and grey when not,
// with the matching description; one key press returns, nothing changes.
TEST_F(AchievementsScreen, EachFlagPair) {
    for (int first = 0; first < 2; ++first) {
        for (int second = 0; second < 2; ++second) {
            reset_state();
            ac[0] = first;
            ac[1] = second;
            auto& con = script("x");
            EXPECT_FALSE(run_to_end([&] { atimet(con); }));
            ASSERT_EQ(con.frames().size(), 1u);
            SCOPED_TRACE("ac = " + std::to_string(first) + std::to_string(second));
            EXPECT_TRUE(shows(con.frames()[0], expected(first, second)));
            EXPECT_EQ(con.pauses(), 1);
            EXPECT_EQ(ac[0], first);
            EXPECT_EQ(ac[1], second);
        }
    }
}

}  // namespace
}  // namespace mzq::test
