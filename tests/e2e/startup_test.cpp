// Start-up and the ways out: the command line, logging in, the main menu and
// its title colours, saving, Ctrl+C and end of input, on a real terminal.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "game_steps.h"
#include "support/game_screens.h"

namespace mzq::e2e {
namespace {

std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class Startup : public ::testing::TestWithParam<terminal_kind> {};

// -V prints the name and version and ends with status 0.
TEST(ProgramOptions, VersionPrintsNameAndVersion) {
    pty_session s(session(terminal_kind::plain, {"-V"}));
    exit_status st = s.wait_exit();
    EXPECT_TRUE(exited_with(s, st, 0));
    EXPECT_TRUE(s.expect({{"谜阵奇趣录 v0.5", test::default_color}}));
}

// An unknown option prints the usage on stderr, nothing on the screen, status 2.
TEST(ProgramOptions, UnknownOptionIsUsageError) {
    spawn_options o = session(terminal_kind::plain, {"--no-such-option"});
    o.capture_stderr = true;
    pty_session s(o);
    exit_status st = s.wait_exit();
    EXPECT_TRUE(exited_with(s, st, 2));
    EXPECT_NE(s.stderr_text().find("usage: mzq"), std::string::npos) << s.stderr_text();
    EXPECT_TRUE(s.expect({}));
}

// The login prompt, then the typed code echoed in white under it; logged
// in, the menu, each title glyph in its own colour.
TEST_P(Startup, LoginShowsPromptThenMenu) {
    pty_session s(session(GetParam()));
    ASSERT_TRUE(s.expect(test::login_prompt()));
    ASSERT_TRUE(s.type_line("Ka0n"));
    ASSERT_TRUE(s.expect(test::login_prompt() + test::frame{{"Ka0n", 7}}));
    s.send(" 0\r");
    EXPECT_TRUE(s.expect(test::main_menu(1)));
}

// NO_COLOR in the environment turns the colours off: the login prompt and
// the menu are drawn in the terminal's default colours.
TEST(Colours, NoColorTurnsColoursOff) {
    spawn_options o = session(terminal_kind::plain);
    o.env = {"NO_COLOR=1"};
    pty_session s(o);
    ASSERT_TRUE(s.expect(test::in_color(test::login_prompt(), test::default_color)));
    ASSERT_TRUE(s.type_line("0an 0\r"));
    EXPECT_TRUE(s.expect(test::in_color(test::main_menu(1), test::default_color)));
    EXPECT_EQ(s.output().find("\x1b[93"), std::string::npos) << "a bright yellow escape";
}

// The login's two reads take lines pasted at the prompt as the dialogue
// reads them: the empty lines before the code and before the answer are
// white space, and the answer on a later line is read too. The code's
// progress (level 1 cleared) shows in the level list.
TEST_P(Startup, LoginReadsLinesPastedAhead) {
    pty_session s(session(GetParam()));
    ASSERT_TRUE(s.expect(test::login_prompt()));
    ASSERT_TRUE(s.paste_line("\r\rKa0n\r\r0\r"));
    ASSERT_TRUE(s.expect(test::main_menu(1)));
    s.tap('1');
    EXPECT_TRUE(s.expect(test::level_list(1, false)));
}

// The game switches the kitty protocol on (press, release and every key as
// escape codes) only when the terminal answered its query.
TEST_P(Startup, KeyboardFlagsPushedOnlyOnAKittyTerminal) {
    pty_session s(session(GetParam()));
    ASSERT_TRUE(log_in(s));
    if (GetParam() == terminal_kind::kitty) {
        EXPECT_TRUE(s.wait_until([&] { return (s.kitty_flags() & 10) == 10; },
                                 "keyboard flags 2 and 8 on the screen in use"));
    } else {
        EXPECT_EQ(s.kitty_pushes(), 0) << s.dump();
    }
}

// Key 0 on the menu saves: the code stands under the menu for a second in
// dark red and is written to file/userdata.txt (real delays, no --instant);
// then the menu stands alone again.
TEST_P(Startup, Key0SavesAndShowsTheCode) {
    pty_session s(session(GetParam(), {}));
    ASSERT_TRUE(log_in(s, "Ka0n 0\r"));
    s.tap('0');
    ASSERT_TRUE(s.expect(test::main_menu(1) + test::frame{test::saved_line("Ka0n")}));
    EXPECT_EQ(read_file(s.dir() / "file" / "userdata.txt"), "Ka0n");
    EXPECT_TRUE(s.expect(test::main_menu(1)));
}

// Ctrl+C on the menu ends the game by SIGINT and leaves the terminal as it was.
TEST_P(Startup, CtrlCOnMenuEndsWithSigint) {
    pty_session s(session(GetParam()));
    ASSERT_TRUE(log_in(s));
    s.ctrl('c');
    exit_status st = s.wait_exit();
    EXPECT_TRUE(killed_by(s, st, SIGINT));
    EXPECT_TRUE(terminal_restored(s));
}

// End of input at the start-up dialogue ends the run with status 0.
TEST_P(Startup, EndOfInputAtLoginEndsWith0) {
    pty_session s(session(GetParam()));
    ASSERT_TRUE(s.expect(test::login_prompt()));
    ASSERT_TRUE(s.type_line("\x04"));  // VEOF at the start of a line
    exit_status st = s.wait_exit();
    EXPECT_TRUE(exited_with(s, st, 0));
    EXPECT_TRUE(terminal_restored(s));
}

INSTANTIATE_TEST_SUITE_P(Terminals, Startup, both_terminal_kinds(), kind_param_name());

}  // namespace
}  // namespace mzq::e2e
