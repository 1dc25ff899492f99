// Exit statuses of the real binary: the command line, the two fatal login
// errors, and Ctrl+C in a piped script.
#include <signal.h>

#include <vector>

#include "fault_test.h"

namespace mzq::faults {
namespace {

using ExitStatus = fault_test;

const char* const usage = "usage: mzq [-C DIR] [--instant] [--news-host URL]";

// -V and -h print and end with 0; a bad command line ends with 2 and the
// usage (or the reason) on stderr, before any dialogue.
TEST_F(ExitStatus, CommandLine) {
    const struct {
        std::vector<std::string> args;
        int status;
        const char* out;  // exact standard output, or nullptr: contains usage
        const char* err;  // text standard error must contain
    } cases[] = {
        {{"-V"}, 0, "谜阵奇趣录 v0.5\n", ""},
        {{"--version"}, 0, "谜阵奇趣录 v0.5\n", ""},
        {{"-h"}, 0, nullptr, ""},
        {{"--help"}, 0, nullptr, ""},
        {{"--bogus"}, 2, "", usage},
        {{"-x"}, 2, "", usage},
        {{"stray"}, 2, "", usage},
        {{"-C"}, 2, "", usage},
        {{"--news-host"}, 2, "", usage},
        {{"--instant", "-C"}, 2, "", usage},
        {{"-C", "/nonexistent/mzq-no-such-folder"}, 2, "", "/nonexistent/mzq-no-such-folder"},
    };
    for (const auto& c : cases) {
        launch how;
        how.args = c.args;
        outcome o = run_game(how, code_for(1) + " 0\n");
        SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
        EXPECT_TRUE(o.exited_with(c.status)) << account(o);
        if (c.out != nullptr) {
            EXPECT_EQ(o.out, c.out);
        } else {
            EXPECT_NE(o.out.find(usage), std::string::npos) << o.out;
        }
        EXPECT_NE(o.err.find(c.err), std::string::npos) << o.err;
    }
}

// Error 0x01 ends with 1, error 0x11 with -1 (255), both with their red line
// and without clearing the screen; a number that would wrap round to 1 in a
// narrower type is still "another number".
TEST_F(ExitStatus, LoginErrors) {
    const std::string code = code_for(1);
    const char* const error01 = "读入存档码错误,代码:0x01";
    const char* const error11 = "读入数据错误,代码:0x11";
    const struct {
        std::string input;
        int status;
        const char* error;
    } cases[] = {
        {"Kzn0\n", 1, error01},
        {"K\n", 1, error01},
        {"KPn0 1\n", 1, error01},
        {code + " 2\n", 255, error11},
        {code + " -1\n", 255, error11},
        {code + "\n\n  7 1\n", 255, error11},
        {code + " 4294967297\n", 255, error11},
        {code + " 18446744073709551617\n", 255, error11},
        {code + " 99999999999999999999999999999999999999\n", 255, error11},
        {code + " -99999999999999999999999999999999999999\n", 255, error11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        outcome o = play(c.input);
        EXPECT_TRUE(o.exited_with(c.status)) << account(o);
        EXPECT_NE(o.out.find(c.error), std::string::npos) << account(o);
        EXPECT_EQ(o.out.find('\f'), std::string::npos) << "the screen was cleared";
        EXPECT_EQ(o.out.find(menu_text), std::string::npos);
        if (c.status == 1) {
            EXPECT_EQ(o.out.find(network_prompt), std::string::npos);
        }
    }
}

// Ctrl+C in a piped script, as a byte or as a kitty key event, ends the game
// at once with the status of SIGINT (130 in a shell), on any screen, also in
// a background job that inherited SIGINT ignored.
TEST_F(ExitStatus, CtrlCEndsWithInterruptStatus) {
    const std::string login = code_for(4) + " 0\n";
    const char* const keys_after[] = {"\x03", "\x1b[99;5u", "1\x03", "\x05\x03", "14\x03"};
    for (const char* keys : keys_after) {
        SCOPED_TRACE(testing::PrintToString(std::string(keys)));
        // Keys that would go on playing follow, so ending early is visible.
        outcome o = play(login + keys + "9x9x9x");
        EXPECT_FALSE(o.hung) << account(o);
        EXPECT_TRUE(o.signal == SIGINT || o.exited_with(130)) << account(o);
        EXPECT_EQ(o.out.find("成就列表(2)"), std::string::npos) << account(o);

        o = play(login + keys + "9x9x9x", {}, {}, hang_guard, {SIGINT});
        EXPECT_FALSE(o.hung) << account(o);
        EXPECT_TRUE(o.signal == SIGINT || o.exited_with(130)) << account(o);
        EXPECT_EQ(o.out.find("成就列表(2)"), std::string::npos) << account(o);
    }
}

// SIGINT, SIGTERM and SIGHUP sent to a waiting game end it at once with that
// signal's status (128 + its number in a shell): at a key wait, at a line
// read, and in the middle of the briefing's three-second wait.
TEST_F(ExitStatus, SignalsEndTheGame) {
    const std::string login = code_for(4) + " 0\n";
    const struct {
        const char* where;
        bool instant;
        std::string input;
        const char* shown;
    } places[] = {
        {"main menu", true, login, menu_text},
        {"level 1 turn", true, login + "14", "尝试着使用W,A,S,D控制角色进入大门吧!"},
        {"code prompt", true, "", code_prompt},
        {"briefing wait", false, login + "14", "游戏将在3秒后开始"},
    };
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        for (const auto& p : places) {
            SCOPED_TRACE(std::string(p.where) + ", signal " + std::to_string(sig));
            launch how;
            if (p.instant) how.args = {"--instant"};
            how.dir = dir();
            game_process game(how);
            game.send(p.input);  // input stays open: only the signal ends the game
            ASSERT_TRUE(game.run_until_shown(p.shown, clock::now() + hang_guard))
                << account(game.result());
            game.kill(sig);
            ASSERT_TRUE(game.run_until(clock::now() + hang_guard)) << "still running";
            const outcome& o = game.result();
            EXPECT_TRUE(o.signal == sig || o.exited_with(128 + sig)) << account(o);
        }
    }
}

// A signal that the game was started ignoring stays ignored, a rare one (a
// user or real-time signal) as much as a common one: the game goes on until
// a signal it was not told to ignore ends it.
TEST_F(ExitStatus, InheritedIgnoredSignalsStayIgnored) {
    const std::vector<int> ignored = {SIGHUP, SIGUSR1, SIGALRM, SIGRTMIN, SIGRTMAX};
    launch how;
    how.args = {"--instant"};
    how.dir = dir();
    how.ignored = ignored;
    game_process game(how);
    game.send(code_for(1) + " 0\n");
    ASSERT_TRUE(game.run_until_shown(menu_text, clock::now() + hang_guard))
        << account(game.result());
    for (int sig : ignored) game.kill(sig);
    game.send("9");  // the achievements: the game still reads its keys
    ASSERT_TRUE(game.run_until_shown("成就列表", clock::now() + hang_guard))
        << account(game.result());
    game.kill(SIGUSR2);
    ASSERT_TRUE(game.run_until(clock::now() + hang_guard)) << "still running";
    EXPECT_EQ(game.result().signal, SIGUSR2) << account(game.result());
}

}  // namespace
}  // namespace mzq::faults
