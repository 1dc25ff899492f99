// Every way out of the game on a real terminal: the two start-up errors,
// Ctrl+C in the middle of a typewriter story, SIGTERM, a hung-up terminal and
// a terminal whose owner is killed. Each leaves the terminal as it was found.
#include <gtest/gtest.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <vector>

#include "game_steps.h"
#include "support/game_screens.h"

namespace mzq::e2e {
namespace {

using std::chrono::steady_clock;
using test::frame;
using test::login_prompt;

class Exits : public ::testing::TestWithParam<terminal_kind> {};

// A bad progress character is error 0x01: status 1, the message stays on
// the main screen, the terminal is restored; after that, a line on stderr
// (here the terminal) says what a code is.
TEST_P(Exits, Error0x01EndsWith1OnTheMainScreen) {
    pty_session s(session(GetParam()));
    ASSERT_TRUE(s.expect(login_prompt()));
    ASSERT_TRUE(s.type_line("Kz0n\r"));
    exit_status st = s.wait_exit();
    EXPECT_TRUE(exited_with(s, st, 1));
    EXPECT_TRUE(
        s.expect(login_prompt() +
                 frame{{"Kz0n", 7}, {"读入存档码错误,代码:0x01", 12}, test::code_help_line()}));
    EXPECT_EQ(s.output().find("\x1b[?1049h"), std::string::npos) << "entered the alternate screen";
    EXPECT_TRUE(terminal_restored(s));
    const std::string& out = s.output();
    const std::size_t reset = out.find("\x1b[0m", out.find("代码:0x01"));
    EXPECT_LT(reset, out.find(test::code_help_line().text))
        << "no colour reset between the error and the line\n"
        << s.dump();
}

// A network answer other than 0 or 1 is error 0x11: status 255 (-1), the
// question and the message left on the main screen.
TEST_P(Exits, Error0x11EndsWith255OnTheMainScreen) {
    pty_session s(session(GetParam()));
    ASSERT_TRUE(s.expect(login_prompt()));
    ASSERT_TRUE(s.type_line("K00n 2\r"));
    exit_status st = s.wait_exit();
    EXPECT_TRUE(exited_with(s, st, 255));
    EXPECT_TRUE(s.expect(login_prompt() + frame{{"K00n 2", 7},
                                                {"是否允许该程序访问您的网络?(0/1)", 10},
                                                {"读入数据错误,代码:0x11", 12}}));
    EXPECT_EQ(s.output().find("\x1b[?1049h"), std::string::npos) << "entered the alternate screen";
    EXPECT_TRUE(terminal_restored(s));
}

// Ctrl+C while the start-up dialogue reads the save code ends the game by
// SIGINT, with the terminal as it was.
TEST_P(Exits, CtrlCAtTheLoginPrompt) {
    pty_session s(session(GetParam()));
    ASSERT_TRUE(s.expect(login_prompt()));
    ASSERT_TRUE(s.type_line("K0"));
    s.ctrl('c');
    exit_status st = s.wait_exit();
    EXPECT_TRUE(killed_by(s, st, SIGINT));
    EXPECT_TRUE(terminal_restored(s));
}

// Ctrl+C while level 1's intro is being typed (real delays), after the
// briefing, ends the game at once with SIGINT, without waiting for the
// story to finish.
TEST_P(Exits, CtrlCDuringAStoryEndsAtOnce) {
    pty_session s(session(GetParam(), {}));
    ASSERT_TRUE(log_in(s, "K00n 0\r"));
    ASSERT_TRUE(start_level(s, '4'));
    ASSERT_TRUE(s.expect(test::briefing(1, difficulty_level::normal)));  // for its 3 s
    ASSERT_TRUE(s.wait_for("你重重摔落在地上", milliseconds(8000)));
    auto sent = steady_clock::now();
    s.ctrl('c');
    exit_status st = s.wait_exit(milliseconds(3000));
    auto took = std::chrono::duration_cast<milliseconds>(steady_clock::now() - sent);
    EXPECT_TRUE(killed_by(s, st, SIGINT));
    // The story still has seconds to go; the bound is loose so that a loaded
    // machine cannot fail it (the latency itself is measured, not asserted).
    EXPECT_LT(took.count(), 1000) << "Ctrl+C took effect only after " << took.count() << " ms";
    RecordProperty("ctrl_c_ms", static_cast<int>(took.count()));
    EXPECT_EQ(s.printed().find("按任意键继续游戏"), std::string::npos)
        << "the story ran to its end";
    EXPECT_TRUE(terminal_restored(s));
}

// Every signal whose default action ends a program, sent while the game
// shows its menu, ends it by that signal with the terminal as it was found:
// SIGTERM, SIGHUP while the terminal is still there, the other signals from
// outside (SIGUSR1 and the like, the real-time ones) and those of a
// program's own faults.
TEST_P(Exits, EveryFatalSignalRestoresTheTerminal) {
    std::vector<int> signals = {SIGTERM,   SIGHUP,  SIGQUIT, SIGPIPE, SIGUSR1,  SIGUSR2, SIGALRM,
                                SIGVTALRM, SIGPROF, SIGXCPU, SIGIO,   SIGSYS,   SIGTRAP, SIGILL,
                                SIGABRT,   SIGSEGV, SIGBUS,  SIGFPE,  SIGRTMIN, SIGRTMAX};
#ifdef SIGPWR
    signals.push_back(SIGPWR);
#endif
    for (int sig : signals) {
        SCOPED_TRACE(std::to_string(sig) + " " + strsignal(sig));
        pty_session s(session(GetParam()));
        ASSERT_TRUE(log_in(s));
        s.kill(sig);
        exit_status st = s.wait_exit();
        EXPECT_TRUE(killed_by(s, st, sig));
        EXPECT_TRUE(terminal_restored(s));
    }
}

// A game started with its standard input closed ("mzq <&-") reads the end of
// input at the login prompt and ends with status 0.
TEST_P(Exits, ClosedInputEndsWith0) {
    spawn_options opt = session(GetParam());
    opt.close_stdin = true;
    pty_session s(opt);
    exit_status st = s.wait_exit();
    EXPECT_TRUE(exited_with(s, st, 0));
    EXPECT_TRUE(s.expect(login_prompt()));
    EXPECT_TRUE(terminal_restored(s));
}

// Whether the hangup's SIGHUP or the failed read ends the game first, it
// ends: by SIGHUP or with status 0.
::testing::AssertionResult ended_by_hangup(const pty_session& s, const exit_status& st) {
    if (st.ended && (st.signal == SIGHUP || (!st.signal && st.code == 0)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "expected SIGHUP or status 0 after the hangup, got " << st.str() << "\n"
           << s.dump();
}

// A hung-up terminal (the master closed) ends the game instead of leaving it
// spinning on failed reads.
TEST_P(Exits, HangupEndsTheGame) {
    pty_session s(session(GetParam()));
    ASSERT_TRUE(log_in(s));
    s.close_master();
    exit_status st = s.wait_exit();
    EXPECT_TRUE(ended_by_hangup(s, st));
}

INSTANTIATE_TEST_SUITE_P(Terminals, Exits, both_terminal_kinds(), kind_param_name());

// In a GBK terminal (a Chinese locale, so the game speaks Chinese) the line
// on stderr after error 0x01 is written in GBK as the screen is, and reads
// right under the error.
TEST(ExitsInGbk, Error0x01LineReadsRight) {
    spawn_options o = session(terminal_kind::plain);
    o.codeset = "GBK";
    pty_session s(o);
    ASSERT_TRUE(s.expect(login_prompt()));
    ASSERT_TRUE(s.type_line("Kz0n\r"));
    exit_status st = s.wait_exit();
    EXPECT_TRUE(exited_with(s, st, 1));
    EXPECT_TRUE(s.expect(
        login_prompt() +
        frame{{"Kz0n", 7},
              {"读入存档码错误,代码:0x01", 12},
              {"mzq: 读档码是存档时显示的四个字符,例如Ka0n;要开始新游戏,请重新运行并输入K00n",
               test::default_color}}));
    EXPECT_TRUE(terminal_restored(s));
}

#if defined(__linux__)  // the subreaper that adopts the orphan is Linux's
// The terminal's owner (here a forked copy of this test that plays the
// terminal) is killed while the game shows its menu: the game, handed to
// this process as a subreaper, must end by itself.
TEST(ExitsOrphaned, KilledTerminalOwnerEndsTheGame) {
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    struct owner_report {
        pid_t game = -1;
        char dir[512] = {};
    } rep;
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    pid_t owner = ::fork();
    ASSERT_GE(owner, 0);
    if (owner == 0) {
        ::close(report[0]);
        {
            pty_session s(session(terminal_kind::plain));
            if (log_in(s)) rep.game = s.pid();
            std::snprintf(rep.dir, sizeof rep.dir, "%s", s.dir().c_str());
            (void)!::write(report[1], &rep, sizeof rep);
            if (rep.game > 0)
                for (;;) ::pause();  // hold the terminal until killed
        }
        ::_exit(1);
    }
    ::close(report[1]);
    ASSERT_EQ(::read(report[0], &rep, sizeof rep), static_cast<ssize_t>(sizeof rep));
    ::close(report[0]);
    ASSERT_GT(rep.game, 0) << "the owner could not log in";
    ::kill(owner, SIGKILL);
    ::waitpid(owner, nullptr, 0);

    auto end = steady_clock::now() + default_deadline;
    int status = 0;
    pid_t r = 0;
    while ((r = ::waitpid(rep.game, &status, WNOHANG)) == 0 && steady_clock::now() < end)
        ::usleep(5000);
    if (r != rep.game) ::kill(rep.game, SIGKILL), ::waitpid(rep.game, nullptr, 0);
    std::error_code ec;
    std::filesystem::remove_all(rep.dir, ec);
    ASSERT_EQ(r, rep.game) << "the game still runs after its terminal's owner died";
    EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == SIGHUP) ||
                (WIFEXITED(status) && WEXITSTATUS(status) == 0))
        << "status " << status;
}
#endif

}  // namespace
}  // namespace mzq::e2e
