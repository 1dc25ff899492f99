// What a terminal may send or report besides keys: a window title string on
// the main menu, strings that come in pieces far apart, and a window far
// larger than any screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string_view>
#include <thread>

#include "game_steps.h"
#include "support/game_screens.h"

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
    ASSERT_TRUE(s.expect(test::achievements(false, false)));
    EXPECT_FALSE(std::filesystem::exists(s.dir() / "file" / "userdata.txt"));
    EXPECT_EQ(s.printed().find("修改已生效"), std::string::npos) << "the game saved";
}

// Sends the pieces of what a terminal sends 100 ms apart, as a slow link
// brings them: the gap is the input's own timing (longer than a key's bytes
// ever take), not a wait for the game.
void send_apart(pty_session& s, std::initializer_list<std::string_view> pieces) {
    const char* gap = "";
    for (std::string_view piece : pieces) {
        if (*gap) std::this_thread::sleep_for(milliseconds(100));
        gap = "after the first";
        s.send(piece);
    }
}

// A colour answer (OSC 11) whose end comes 100 ms after its start is still
// no key: its "1" does not open the level list, and the key after it opens
// the achievements.
TEST_P(HostileTerminal, StringInPiecesOnTheMenuIsNoKey) {
    pty_session s(session(GetParam()));
    ASSERT_TRUE(log_in(s));
    send_apart(s, {"\x1b]11;rgb:1010/0909/0000", "\x1b\\"});
    s.tap('9');
    EXPECT_TRUE(s.expect(test::achievements(false, false)));
    EXPECT_EQ(s.printed().find("开始冒险吧!"), std::string::npos) << "the level list opened";
}

// The same answer in three pieces while the save code is typed types
// nothing: the code after it is shown alone and logs in.
TEST_P(HostileTerminal, StringInPiecesAtTheLoginTypesNothing) {
    pty_session s(session(GetParam()));
    ASSERT_TRUE(s.expect(test::login_prompt()));
    ASSERT_TRUE(s.type_line("K"));
    send_apart(s, {"\x1b]11;rgb:10", "10/0909/0000\x1b", "\\"});
    ASSERT_TRUE(s.type_line("b0n"));
    ASSERT_TRUE(s.expect(test::login_prompt() + test::frame{{"Kb0n", 7}}));
    s.send(" 0\r");
    EXPECT_TRUE(s.expect(test::main_menu(2)));
}

// A window that reports 65535 x 65535 is modelled as 500 x 500: the game goes
// on in little memory (what it draws for such a window is not stated, as
// the emulated terminal keeps its own size), and once the window is back to
// its size the menu is drawn whole again and keys work.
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
    ASSERT_TRUE(s.expect(test::main_menu(1)));
    s.tap('9');
    EXPECT_TRUE(s.expect(test::achievements(false, false)));
}

INSTANTIATE_TEST_SUITE_P(Terminals, HostileTerminal, both_terminal_kinds(), kind_param_name());

}  // namespace
}  // namespace mzq::e2e
