// The harness's own behaviour, checked with small shell scripts in place of
// the game: that it answers queries as the terminal it plays, and sends keys
// as that terminal would under the keyboard flags in force. A fault here
// would make every end-to-end case test the wrong thing.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "game_steps.h"

namespace mzq::e2e {
namespace {

// A shell script in raw mode on the session's terminal; it leaves what it
// read in files of its working folder.
spawn_options script(terminal_kind kind, const std::string& body) {
    spawn_options o;
    o.program = "/bin/sh";
    o.args = {"-c", "stty raw -echo; " + body};
    o.kind = kind;
    return o;
}

std::string file_text(const pty_session& s, const char* name) {
    std::ifstream in(s.dir() / name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A kitty terminal answers "CSI ? u" before libvterm's DA1, with the flags of
// the screen in use: pushed 11 on the main screen, 0 on the alternate one;
// a query split across two writes is answered too.
TEST(Harness, KittyTerminalAnswersFlagsBeforeDa1PerScreen) {
    pty_session s(script(terminal_kind::kitty,
                         "printf '\\033[?'; sleep 0.2; printf 'u\\033[c'; head -c 12 > r1;"
                         "printf '\\033[>11u\\033[?u\\033[c'; head -c 13 > r2;"
                         "printf '\\033[?1049h\\033[?u\\033[c'; head -c 12 > r3; printf done"));
    ASSERT_TRUE(s.wait_for("done"));
    EXPECT_EQ(escaped(file_text(s, "r1")), escaped("\x1b[?0u\x1b[?1;2c"));
    EXPECT_EQ(escaped(file_text(s, "r2")), escaped("\x1b[?11u\x1b[?1;2c"));
    EXPECT_EQ(escaped(file_text(s, "r3")), escaped("\x1b[?0u\x1b[?1;2c"));
    EXPECT_TRUE(s.alt_screen());
    EXPECT_EQ(s.kitty_depth(false), 1);
    EXPECT_EQ(s.kitty_depth(true), 0);
}

// A plain terminal answers only DA1 and ignores flag pushes.
TEST(Harness, PlainTerminalAnswersOnlyDa1) {
    pty_session s(script(terminal_kind::plain,
                         "printf '\\033[>11u\\033[?u\\033[c'; head -c 7 > r1; printf done"));
    ASSERT_TRUE(s.wait_for("done"));
    EXPECT_EQ(escaped(file_text(s, "r1")), escaped("\x1b[?1;2c"));
    EXPECT_EQ(s.kitty_flags(), 0);
    EXPECT_EQ(s.kitty_pushes(), 1);
}

// Under flags 11 keys are press/release events, Ctrl has events of its own
// and Shift is a modifier; once the flags are popped the same keys are
// legacy bytes.
TEST(Harness, KeysFollowTheFlagsInForce) {
    const std::string kitty_keys =
        "\x1b[100u\x1b[115u\x1b[100;1:3u\x1b[115;1:3u"
        "\x1b[57442;5u\x1b[101;5u\x1b[101;5:3u\x1b[57442;1:3u"
        "\x1b[107;2u\x1b[107;2:3u";
    pty_session s(
        script(terminal_kind::kitty,
               "printf '\\033[>11u'; printf ready; head -c " + std::to_string(kitty_keys.size()) +
                   " > k1; printf '\\033[<u'; printf again; head -c 4 > k2; printf done"));
    ASSERT_TRUE(s.wait_for("ready"));
    s.chord("ds");
    s.ctrl('e');
    s.tap('K');
    ASSERT_TRUE(s.wait_for("again"));
    s.chord("ds");
    s.ctrl('e');
    s.tap('K');
    ASSERT_TRUE(s.wait_for("done"));
    EXPECT_EQ(escaped(file_text(s, "k1")), escaped(kitty_keys));
    EXPECT_EQ(escaped(file_text(s, "k2")), escaped("ds\x05K"));
}

// type_line waits until the program shows the cursor for the typing, then
// types: nothing arrives while the cursor is hidden.
TEST(Harness, TypeLineWaitsForTheCursor) {
    pty_session s(script(terminal_kind::plain,
                         "printf '\\033[?25lhidden'; timeout 0.3 cat > early;"
                         "printf '\\033[?25h'; head -c 4 > line; printf done"));
    ASSERT_TRUE(s.wait_for("hidden"));
    ASSERT_TRUE(s.type_line("abc\r"));
    ASSERT_TRUE(s.wait_for("done"));
    EXPECT_EQ(escaped(file_text(s, "early")), "");
    EXPECT_EQ(escaped(file_text(s, "line")), escaped("abc\r"));
}

// The screen as a frame: each cell's colour in console colours (ANSI red and
// blue swap places), a wide glyph's two columns alike, blanks as '.', text
// in the terminal's own colour as '-'.
TEST(Harness, ShownInConsoleColours) {
    pty_session s(script(terminal_kind::plain,
                         "printf '\\033[91m红\\033[92mG\\033[0mD\\033[97m \\033[34mb\\033[0m\\r\\n"
                         "\\033[33mline2'; read x"));
    EXPECT_TRUE(s.expect({{"红GD b", "cca-.1"}, {"line2", 6}}));
}

// The restore check fails for a game killed before it could restore
// anything: raw mode, alternate screen, hidden cursor and pushed flags.
TEST(Harness, RestoreCheckSeesAGameKilledOutright) {
    pty_session s(session(terminal_kind::kitty));
    ASSERT_TRUE(log_in(s));
    s.kill(SIGKILL);
    ASSERT_TRUE(killed_by(s, s.wait_exit(), SIGKILL));
    auto r = terminal_restored(s);
    ASSERT_FALSE(r);
    for (const char* fault :
         {"c_lflag differs", "still on the alternate screen", "cursor left hidden",
          "keyboard flags pushed minus popped on the alternate screen: 1"})
        EXPECT_NE(std::string(r.message()).find(fault), std::string::npos) << fault;
}

}  // namespace
}  // namespace mzq::e2e
