// The side screens opened from the main menu on a real terminal: the control
// console (Ctrl+E), the achievements (9) and the notice board (Ctrl+Z), each
// returning to the menu, on a plain and on a kitty-protocol terminal.
#include <gtest/gtest.h>

#include "game_steps.h"

namespace mzq::e2e {
namespace {

class SideScreens : public ::testing::TestWithParam<terminal_kind> {};

constexpr int ansi_grey = 8, ansi_bright_green = 10;

// Ctrl+E opens the console; its settings change, its pages turn, B goes back.
TEST_P(SideScreens, ControlConsoleSetsAndReturns) {
    pty_session s(session(GetParam()));
    ASSERT_TRUE(log_in(s));
    s.ctrl('e');
    ASSERT_TRUE(s.wait_for("控制台(第1页)"));
    EXPECT_TRUE(s.wait_for("2.普通模式(已选择)"));
    s.tap('3');
    ASSERT_TRUE(s.wait_for("3.困难模式(已选择)"));
    s.tap('d');
    ASSERT_TRUE(s.wait_for("控制台(第2页)"));
    EXPECT_TRUE(s.wait_for("目前状态:显示剧情"));
    s.tap('1');
    ASSERT_TRUE(s.wait_for("目前状态:不显示剧情"));
    s.tap('a');
    ASSERT_TRUE(s.wait_for("3.困难模式(已选择)"));
    s.tap('b');
    EXPECT_TRUE(s.wait_for("请选择想要游玩的章节:"));
}

// A key page 1 has no use for shows the missing-feature box; a key closes it.
TEST_P(SideScreens, ControlConsoleBoxForUnknownKey) {
    pty_session s(session(GetParam()));
    ASSERT_TRUE(log_in(s));
    s.ctrl('e');
    ASSERT_TRUE(s.wait_for("控制台(第1页)"));
    s.tap('4');
    ASSERT_TRUE(s.wait_for("该功能暂未实现,敬请期待!"));
    s.tap('x');
    ASSERT_TRUE(
        s.wait_until([&] { return s.find("该功能暂未实现").first < 0; }, "the box to close"));
    EXPECT_TRUE(s.wait_for("控制台(第1页)"));
    s.tap('b');
    EXPECT_TRUE(s.wait_for("请选择想要游玩的章节:"));
}

// Key 9 lists the achievements, grey when not earned, green when the save
// code carries them; any key goes back to the menu.
TEST_P(SideScreens, AchievementsShowEarnedAndReturn) {
    pty_session s(session(GetParam()));
    ASSERT_TRUE(log_in(s, "K01n 0\r"));  // achievement 1 earned
    s.tap('9');
    ASSERT_TRUE(s.wait_for("成就列表(2)"));
    auto first = s.find("成就1:[数学天才!]"), second = s.find("成就2:[极限拉扯I]");
    ASSERT_GE(first.first, 0) << s.dump();
    ASSERT_GE(second.first, 0) << s.dump();
    EXPECT_EQ(s.color_at(first.first, first.second), ansi_bright_green) << s.dump();
    EXPECT_EQ(s.color_at(second.first, second.second), ansi_grey) << s.dump();
    EXPECT_TRUE(s.wait_for("描述:谁教你这么计算的???"));
    s.tap('x');
    EXPECT_TRUE(s.wait_for("请选择想要游玩的章节:"));
}

// Ctrl+Z shows the notice (a key, not a suspend) and any key goes back.
TEST_P(SideScreens, NoticeBoardOpensWithCtrlZAndReturns) {
    spawn_options o = session(GetParam());
    o.seed_strings = true;
    o.rows = 40;
    pty_session s(o);
    ASSERT_TRUE(log_in(s));
    s.ctrl('z');
    ASSERT_TRUE(s.wait_for("【v0.5更新公告】"));
    EXPECT_TRUE(s.wait_for("谜阵奇趣录制作组"));
    EXPECT_TRUE(s.wait_for("按任意键返回首页"));
    s.tap('x');
    EXPECT_TRUE(s.wait_for("请选择想要游玩的章节:"));
}

INSTANTIATE_TEST_SUITE_P(Terminals, SideScreens, both_terminal_kinds(), kind_param_name());

}  // namespace
}  // namespace mzq::e2e
