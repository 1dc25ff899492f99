// What a terminal may send or report besides keys: a window title string on
// the main menu, and a window far larger than any screen.
#include <gtest/gtest.h>

#include <filesystem>

#include "game_steps.h"

namespace mzq::e2e {
namespace {

class HostileTerminal : public ::testing::TestWithParam<terminal_kind> {};

// A window title (OSC) whose "0" would save the game, and an X10 mouse report
// whose bytes read "0", reach the menu: nothing is saved, and the key after
// them opens the achievements.
TEST_P(HostileTerminal, StringsOnTheMenuAreNoKeys) {
    pty_session s(session(GetParam()));
    ASSERT_TRUE(log_in(s));
    s.send("\x1b]0;0\x07\x1b]2;0 9\x1b\\\x1bP0\x1b\\\x1b[M0 0");
    s.tap('9');
    ASSERT_TRUE(s.wait_for("成就列表(2)"));
    EXPECT_FALSE(std::filesystem::exists(s.dir() / "file" / "userdata.txt"));
    EXPECT_EQ(s.printed().find("修改已生效"), std::string::npos) << "the game saved";
}

// A window that reports 65535 x 65535 is modelled as 500 x 500: the game goes
// on in little memory, and once the window is back to its size the menu is
// drawn whole again and keys work.
TEST_P(HostileTerminal, HugeWindowIsDrawnAs500By500) {
    pty_session s(session(GetParam()));
    ASSERT_TRUE(log_in(s));
    for (int size : {5000, 65535}) {
        SCOPED_TRACE(size);
        s.report_size(size, size);
        s.tap('9');
        ASSERT_TRUE(s.wait_for("成就列表(2)"));
        s.tap('x');
        ASSERT_TRUE(s.wait_until([&] { return s.find("成就列表(2)").first < 0; }, "the menu"));
        long peak = s.peak_memory_kb();
        ASSERT_GT(peak, 0);
        EXPECT_LT(peak, 32 * 1024) << "kB at most";
    }
    s.resize(s.rows(), s.cols());
    ASSERT_TRUE(s.wait_for("请选择想要游玩的章节:"));
    s.tap('9');
    EXPECT_TRUE(s.wait_for("成就列表(2)"));
}

INSTANTIATE_TEST_SUITE_P(Terminals, HostileTerminal, both_terminal_kinds(), kind_param_name());

}  // namespace
}  // namespace mzq::e2e
