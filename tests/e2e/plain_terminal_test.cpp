// A terminal that cannot place its cursor (an editor's shell buffer, a serial
// line: TERM=dumb, or no TERM worth the name) gets the game's plain output, as
// a pipe does: no escape sequence at all, so no alternate screen, no colour
// and no query. Its keyboard still plays the game: keys, and lines typed
// with the game's own echo and editing.
#include <gtest/gtest.h>

#include <csignal>

#include "game_steps.h"
#include "support/game_screens.h"

namespace mzq::e2e {
namespace {

using test::frame;

struct term_case {
    const char* name;
    const char* setting;  // for the child's environment; "TERM" alone unsets it
};

const term_case plain_terms[] = {
    {"dumb", "TERM=dumb"},       {"dumb_variant", "TERM=dumb-emacs-ansi"},
    {"unknown", "TERM=unknown"}, {"empty", "TERM="},
    {"unset", "TERM"},
};

void PrintTo(const term_case& c, std::ostream* os) {
    *os << c.name;
}

class PlainTerminal : public ::testing::TestWithParam<term_case> {};

// The login with a typing mistake rubbed out, the menu, the level list and
// Ctrl+C: all played, and not one escape byte written.
TEST_P(PlainTerminal, PlaysWithoutEscapes) {
    spawn_options o = session(terminal_kind::plain);
    o.env = {GetParam().setting};
    pty_session s(o);
    ASSERT_TRUE(s.wait_for("请输入读档码(./file/userdata.txt)"));
    ASSERT_TRUE(
        s.type_line("Kz\x7f"
                    "a0n 0\r"));
    // The typing as it stood at Enter, shown once (the echo is the
    // transcript); each clear a form feed, which moves down a line.
    const frame typed = {{"Ka0n 0", 7}, {"是否允许该程序访问您的网络?(0/1)", 7}, {"", 7}, {"", 7}};
    ASSERT_TRUE(s.expect(
        test::in_color(test::login_prompt() + typed + test::main_menu(1), test::default_color)));
    s.tap('1');
    EXPECT_TRUE(s.wait_for("第一关:初探矩阵(已通关)"));
    s.ctrl('c');
    exit_status st = s.wait_exit();
    EXPECT_TRUE(killed_by(s, st, SIGINT));
    EXPECT_EQ(s.output().find('\x1b'), std::string::npos) << s.dump();
    EXPECT_FALSE(s.alt_screen());
    EXPECT_TRUE(terminal_restored(s));
}

INSTANTIATE_TEST_SUITE_P(Terms, PlainTerminal, ::testing::ValuesIn(plain_terms),
                         [](const ::testing::TestParamInfo<term_case>& param_info) {
                             return std::string(param_info.param.name);
                         });

}  // namespace
}  // namespace mzq::e2e
