// Job control on a real terminal: SIGTSTP (sent with kill; the keyboard's
// Ctrl+Z is a key of the game) stops the game with the terminal as it was
// found, and SIGCONT brings it back: raw mode, the game's screen, the
// keyboard flags, and the whole current screen drawn again.
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game_steps.h"
#include "support/game_screens.h"
#include "support/level_screens.h"

namespace mzq::e2e {
namespace {

class JobControl : public ::testing::TestWithParam<terminal_kind> {};

using test::frame;

// Level 1's maze with the player on (row, col).
frame level1_at(int row, int col) {
    return test::maze_turn(test::level1::start_line, test::level1_map().player(row, col));
}

// Once a stop is on its way: stopped with the terminal restored; continued,
// back on the game's screen in raw mode with the cursor hidden, and the
// whole screen drawn again as one of screens.
::testing::AssertionResult stopped_then_continued(pty_session& s,
                                                  const std::vector<frame>& screens) {
    if (auto r = s.wait_stopped(); !r) return r;
    if (auto r = terminal_restored(s); !r) return r << "\n(while stopped)";
    s.kill(SIGCONT);
    auto drawn_again = [&] {
        for (const frame& f : screens)
            if (test::same_frame(s.shown(), f)) return true;
        return false;
    };
    if (auto r = s.wait_until(drawn_again, "the screen drawn again"); !r)
        return r << test::side_by_side(screens.front(), s.shown());
    if (!s.alt_screen())
        return ::testing::AssertionFailure() << "not back on the game's screen\n" << s.dump();
    termios now = s.termios_now();
    if ((now.c_lflag & (ICANON | ECHO)) != 0)
        return ::testing::AssertionFailure() << "not in raw mode after the continue\n" << s.dump();
    if (s.cursor_visible())
        return ::testing::AssertionFailure() << "the cursor shows after the continue\n" << s.dump();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult stop_and_continue(pty_session& s, const frame& screen) {
    s.kill(SIGTSTP);
    return stopped_then_continued(s, {screen});
}

// At the main menu: stopped, continued, and a key without Enter opens the
// achievements; in kitty mode the flags are pushed again, once.
TEST_P(JobControl, StopAndContinueAtTheMenu) {
    pty_session s(session(GetParam()));
    ASSERT_TRUE(log_in(s));
    int flags = s.kitty_flags();
    ASSERT_TRUE(stop_and_continue(s, test::main_menu(1)));
    EXPECT_EQ(s.kitty_flags(), flags);
    EXPECT_EQ(s.kitty_depth(true), GetParam() == terminal_kind::kitty ? 1 : 0);
    s.tap('9');
    EXPECT_TRUE(s.expect(test::achievements(false, false)));
    s.kill(SIGTERM);
    EXPECT_TRUE(killed_by(s, s.wait_exit(), SIGTERM));
    EXPECT_TRUE(terminal_restored(s));
}

// In a level, twice in a row: the maze is drawn again each time with the
// player where it was, and the next move works.
TEST_P(JobControl, StopAndContinueInALevel) {
    pty_session s(session(GetParam()));
    ASSERT_TRUE(log_in(s, "Ka0n 0\r"));  // level 1 cleared: no intro
    ASSERT_TRUE(start_level(s, '4'));
    ASSERT_TRUE(s.expect(level1_at(1, 1)));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(stop_and_continue(s, level1_at(1, 1)));
    }
    s.tap('s');
    EXPECT_TRUE(s.expect(level1_at(2, 1)));
    s.kill(SIGTERM);
    EXPECT_TRUE(killed_by(s, s.wait_exit(), SIGTERM));
    EXPECT_TRUE(terminal_restored(s));
}

// A stop that comes after the wait for a key saw it and before the game read
// it: the stop hands the terminal back without that key, so the read finds
// nothing, and the game, continued, must still draw its screen again rather
// than wait in the read for another key. A preloaded library sends the stop
// at that moment, once the flag file is there.
TEST_P(JobControl, StopBetweenTheWaitAndTheRead) {
    std::filesystem::path flag =
        std::filesystem::path(::testing::TempDir()) /
        ("mzq_stop_flag_" + std::to_string(::getpid()) + "_" + kind_name(GetParam()));
    spawn_options o = session(GetParam());
    o.env = {std::string("LD_PRELOAD=") + MZQ_IO_SHIM, "MZQ_SHIM_STOP_FLAG=" + flag.string()};
    pty_session s(o);
    ASSERT_TRUE(log_in(s, "Ka0n 0\r"));
    ASSERT_TRUE(start_level(s, '4'));
    ASSERT_TRUE(s.expect(level1_at(1, 1)));
    std::ofstream(flag).put('\n');
    s.tap('d');
    // The key went with the stop, or (a kitty press read before its release
    // woke the wait) was taken before it; either way the next key moves.
    ASSERT_TRUE(stopped_then_continued(s, {level1_at(1, 1), level1_at(1, 2)}));
    EXPECT_FALSE(std::filesystem::exists(flag));
    const int col = test::same_frame(s.shown(), level1_at(1, 1)) ? 1 : 2;
    s.tap('d');
    EXPECT_TRUE(s.expect(level1_at(1, col + 1)));
    s.kill(SIGTERM);
    EXPECT_TRUE(killed_by(s, s.wait_exit(), SIGTERM));
}

// At the login prompt, in the terminal's own line mode: stopped and
// continued, the prompt still takes the code.
TEST_P(JobControl, StopAndContinueAtTheLoginPrompt) {
    pty_session s(session(GetParam()));
    ASSERT_TRUE(s.expect(test::login_prompt()));
    s.kill(SIGTSTP);
    ASSERT_TRUE(s.wait_stopped());
    EXPECT_TRUE(terminal_restored(s));
    s.kill(SIGCONT);
    ASSERT_TRUE(log_in(s));
}

INSTANTIATE_TEST_SUITE_P(Terminals, JobControl, both_terminal_kinds(), kind_param_name());

}  // namespace
}  // namespace mzq::e2e
