// The side screens opened from the main menu on a real terminal: the control
// console (Ctrl+E), the achievements (9) and the notice board (Ctrl+Z), each
// stated whole and each returning to the menu, on a plain and on a
// kitty-protocol terminal.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game_steps.h"
#include "support/game_screens.h"

namespace mzq::e2e {
namespace {

using test::frame;
using test::spans;

class SideScreens : public ::testing::TestWithParam<terminal_kind> {};

// Ctrl+E opens the console; its settings change, its pages turn, B goes back.
TEST_P(SideScreens, ControlConsoleSetsAndReturns) {
    pty_session s(session(GetParam()));
    ASSERT_TRUE(log_in(s));
    s.ctrl('e');
    ASSERT_TRUE(s.expect(test::console_page1(difficulty_level::normal)));
    s.tap('3');
    ASSERT_TRUE(s.expect(test::console_page1(difficulty_level::hard)));
    s.tap('d');
    ASSERT_TRUE(s.expect(test::console_page2(false, false)));
    s.tap('1');
    ASSERT_TRUE(s.expect(test::console_page2(true, false)));
    s.tap('a');
    ASSERT_TRUE(s.expect(test::console_page1(difficulty_level::hard)));
    s.tap('b');
    EXPECT_TRUE(s.expect(test::main_menu(1)));
}

// The missing-feature box in the middle of a 30 x 100 window: its frame
// bright red, its text bright white.
frame feature_box() {
    const std::string margin(35, ' ');
    auto inside = [&](const std::string& text) {
        return spans({{margin, 12}, {"│", 12}, {text, 15}, {"│", 12}});
    };
    return {spans({{margin, 12}, {"┌─ 敬请期待 ─────────────────┐", 12}}),
            inside(std::string(28, ' ')),
            inside("  该功能暂未实现,敬请期待!  "),
            inside(std::string(28, ' ')),
            inside("          [ 确定 ]          "),
            spans({{margin, 12}, {"└────────────────────────────┘", 12}})};
}

// A key page 1 has no use for shows the missing-feature box over the page;
// a key closes it and page 1 stands alone again.
TEST_P(SideScreens, ControlConsoleBoxForUnknownKey) {
    pty_session s(session(GetParam()));
    ASSERT_TRUE(log_in(s));
    s.ctrl('e');
    const frame page1 = test::console_page1(difficulty_level::normal);
    ASSERT_TRUE(s.expect(page1));
    s.tap('4');
    frame boxed = page1;
    boxed.resize(12, {"", 7});  // the box's top row is row 12
    ASSERT_TRUE(s.expect(boxed + feature_box()));
    s.tap('x');
    ASSERT_TRUE(s.expect(page1));
    s.tap('b');
    EXPECT_TRUE(s.expect(test::main_menu(1)));
}

// Key 9 lists the achievements, green when the save code carries them and
// grey when not; any key goes back to the menu.
TEST_P(SideScreens, AchievementsShowEarnedAndReturn) {
    pty_session s(session(GetParam()));
    ASSERT_TRUE(log_in(s, "K01n 0\r"));  // achievement 1 earned
    s.tap('9');
    ASSERT_TRUE(s.expect(test::achievements(true, false)));
    s.tap('x');
    EXPECT_TRUE(s.expect(test::main_menu(0)));
}

// Ctrl+Z shows the notice file (a key, not a suspend), decoded from GBK:
// the 17-byte header in bright blue, then the body through its markup (L
// the coloured title, a space a line break, D 54 blanks, E 49); any key
// goes back.
TEST_P(SideScreens, NoticeBoardOpensWithCtrlZAndReturns) {
    pty_session s(session(GetParam()));
    std::filesystem::create_directories(s.dir() / "strings");
    std::ofstream(s.dir() / "strings" / "notice1.mzq", std::ios::binary)
        << "[mzq e2e notice]\n"
        << "L\xce\xd2\xc3\xc7 \xb9\xab\xb8\xe6"
           "D\xbd\xe1\xca\xf8\n"  // L我们 公告D结束
        << "E\xcd\xea\n";         // E完
    ASSERT_TRUE(log_in(s));
    s.ctrl('z');
    ASSERT_TRUE(s.expect({{"[mzq e2e notice]", 9},
                          {"", 7},
                          test::title_line(),
                          {"我们", 7},
                          {"公告" + std::string(54, ' ') + "结束", 7},
                          {std::string(49, ' ') + "完", 7},
                          {"", 7},
                          {"按任意键返回首页", 7}}));
    s.tap('x');
    EXPECT_TRUE(s.expect(test::main_menu(1)));
}

INSTANTIATE_TEST_SUITE_P(Terminals, SideScreens, both_terminal_kinds(), kind_param_name());

}  // namespace
}  // namespace mzq::e2e
