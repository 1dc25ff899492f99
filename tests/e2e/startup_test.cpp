// Start-up and the ways out: the command line, logging in, the main menu and
// its title colours, saving, Ctrl+C and end of input, on a real terminal.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "game_steps.h"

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
    EXPECT_TRUE(s.wait_for("谜阵奇趣录 v0.5"));
}

// An unknown option prints the usage on stderr, nothing on the screen, status 2.
TEST(ProgramOptions, UnknownOptionIsUsageError) {
    spawn_options o = session(terminal_kind::plain, {"--no-such-option"});
    o.capture_stderr = true;
    pty_session s(o);
    exit_status st = s.wait_exit();
    EXPECT_TRUE(exited_with(s, st, 2));
    EXPECT_NE(s.stderr_text().find("usage: mzq"), std::string::npos) << s.stderr_text();
    EXPECT_EQ(s.screen_text(), "");
}

// Logging in shows the menu; the title glyphs carry their own colours.
TEST_P(Startup, LoginShowsMenuWithColouredTitle) {
    pty_session s(session(GetParam()));
    ASSERT_TRUE(log_in(s));
    auto [row, col] = s.find("新·谜阵奇趣录");
    ASSERT_GE(row, 0) << s.dump();
    // Columns from the start of the title (CJK glyphs are two wide, "·" one)
    // and the ANSI index of each glyph's colour.
    struct glyph {
        const char* text;
        int offset, ansi;
    };
    const glyph title[] = {{"新", 0, 11}, {"·", 2, 7},  {"谜", 3, 1}, {"阵", 5, 3},
                           {"奇", 7, 2},  {"趣", 9, 4}, {"录", 11, 5}};
    for (const glyph& g : title)
        EXPECT_EQ(s.color_at(row, col + g.offset), g.ansi) << g.text << "\n" << s.dump();
    EXPECT_TRUE(s.wait_for("第一章节:矩阵探秘(冒险中)"));
    EXPECT_TRUE(s.wait_for("当前版本:v0.5"));
}

// NO_COLOR in the environment turns the colours off: the title is drawn in
// the terminal's default colours.
TEST(Colours, NoColorTurnsColoursOff) {
    spawn_options o = session(terminal_kind::plain);
    o.env = {"NO_COLOR=1"};
    pty_session s(o);
    ASSERT_TRUE(log_in(s));
    auto [row, col] = s.find("新·谜阵奇趣录");
    ASSERT_GE(row, 0) << s.dump();
    for (int c = col; c < col + 13; ++c) EXPECT_EQ(s.color_at(row, c), -1) << "column " << c;
    EXPECT_EQ(s.output().find("\x1b[93"), std::string::npos) << "a bright yellow escape";
}

// The login's two reads take lines pasted at the prompt as the dialogue
// reads them: the empty lines before the code and before the answer are
// white space, and the answer on a later line is read too. The code's
// progress (level 1 cleared) shows in the level list.
TEST_P(Startup, LoginReadsLinesPastedAhead) {
    pty_session s(session(GetParam()));
    ASSERT_TRUE(s.wait_for("请输入读档码(./file/userdata.txt)"));
    ASSERT_TRUE(s.paste_line("\r\rKa0n\r\r0\r"));
    ASSERT_TRUE(s.wait_for("请选择想要游玩的章节:"));
    s.tap('1');
    EXPECT_TRUE(s.wait_for("第一关:初探矩阵(已通关)"));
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
// dark red and is written to file/userdata.txt (real delays, no --instant).
TEST_P(Startup, Key0SavesAndShowsTheCode) {
    pty_session s(session(GetParam(), {}));
    ASSERT_TRUE(log_in(s, "Ka0n 0\r"));
    s.tap('0');
    ASSERT_TRUE(s.wait_for("./file/userdata.txt修改已生效:Ka0n"));
    auto [row, col] = s.find("./file/userdata.txt");
    EXPECT_EQ(s.color_at(row, col), 1) << s.dump();  // dark red
    EXPECT_EQ(read_file(s.dir() / "file" / "userdata.txt"), "Ka0n");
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
    ASSERT_TRUE(s.wait_for("请输入读档码(./file/userdata.txt)"));
    ASSERT_TRUE(s.type_line("\x04"));  // VEOF at the start of a line
    exit_status st = s.wait_exit();
    EXPECT_TRUE(exited_with(s, st, 0));
    EXPECT_TRUE(terminal_restored(s));
}

INSTANTIATE_TEST_SUITE_P(Terminals, Startup, both_terminal_kinds(), kind_param_name());

}  // namespace
}  // namespace mzq::e2e
