// The end-to-end tests' waits and checks; see pty_harness.h.
#include "pty_harness.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace mzq::e2e {

namespace {

// Why a wait failed, with the state of the terminal.
::testing::AssertionResult failed(const pty_session& s, pty::session::wait_end how,
                                  milliseconds deadline, const std::string& what) {
    // Built first so that either wording below streams into it; callers then append the screen,
    // the state or the dump to the result it returns.
    auto r = ::testing::AssertionFailure();
    // Only a session that ended is reported as an ending; every other outcome that reaches this
    // helper is worded as a timeout.
    if (how == pty::session::wait_end::ended)
        r << "the game ended (" << s.status().str() << ") before " << what;
    else
        r << "timed out after " << deadline.count() << " ms waiting for " << what;
    return r;
}

}  // namespace

::testing::AssertionResult pty_session::expect(const test::frame& want, milliseconds deadline) {
    // The lambda calls shown() each time session::wait_until runs it, so the match is against the
    // live screen as a whole rather than a copy taken once.
    auto how = session::wait_until([&] { return test::same_frame(shown(), want); }, deadline);
    if (how == wait_end::matched) return ::testing::AssertionSuccess();
    // A failed screen wait carries the wanted and actual frames side by side, then the state line
    // and the last bytes written, instead of the full dump.
    return failed(*this, how, deadline, "the screen")
           << ":\n"
           << test::side_by_side(want, shown()) << state_line() << "\n"
           << last_bytes();
}

::testing::AssertionResult pty_session::wait_until(const std::function<bool()>& pred,
                                                   std::string_view what, milliseconds deadline) {
    auto how = session::wait_until(pred, deadline);
    if (how == wait_end::matched) return ::testing::AssertionSuccess();
    // With no expected frame to set against the screen, a failed plain wait appends the whole
    // dump.
    return failed(*this, how, deadline, std::string(what)) << "\n" << dump();
}

::testing::AssertionResult pty_session::wait_for(std::string_view text, milliseconds deadline) {
    // Copied into a std::string so it can be joined into the failure message; the lambda uses this
    // copy, which outlives the wait.
    std::string want(text);
    return wait_until([&] { return screen_text().find(want) != std::string::npos; },
                      "the text \"" + want + "\"", deadline);
}

::testing::AssertionResult pty_session::wait_stopped(milliseconds deadline) {
    auto how = session::wait_stopped(deadline);
    if (how == wait_end::matched) return ::testing::AssertionSuccess();
    // An ended game is told apart from a timeout, so a game that quit is not reported as one that
    // just never stopped.
    if (how == wait_end::ended)
        return ::testing::AssertionFailure()
               << "the game ended (" << status().str() << ") instead of stopping\n"
               << dump();
    return ::testing::AssertionFailure() << "the game did not stop\n" << dump();
}

::testing::AssertionResult pty_session::line_ready(milliseconds deadline) {
    // Both must hold at once: the cursor shown and no kitty flags left pushed. type_line and
    // paste_line rely on this to know that the game has entered its line read.
    return wait_until([&] { return cursor_visible() && kitty_flags() == 0; },
                      "line input (cursor shown, keyboard flags popped)", deadline);
}

::testing::AssertionResult pty_session::type_line(std::string_view text, milliseconds deadline) {
    auto ready = line_ready(deadline);
    // A failed wait is returned as it is, so no keys go to a game that is not yet reading a line.
    if (!ready) return ready;
    // One tap per byte, control bytes such as "\x7f" and "\r" included, so the line editor gets
    // each key on its own; paste_line sends the whole text in one write instead.
    for (char c : text) tap(c);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult pty_session::paste_line(std::string_view text, milliseconds deadline) {
    auto ready = line_ready(deadline);
    if (!ready) return ready;
    send(text);
    return ::testing::AssertionSuccess();
}

namespace {

// The offset just after the last occurrence of any of the needles, or npos.
std::size_t last_of(const std::string& log, std::initializer_list<std::string_view> needles) {
    // best keeps the largest rfind start among the needles: with "\x1b[<u" at 10 and "\x1b[<1u" at
    // 40, the result is 40.
    std::size_t best = std::string::npos;
    for (auto n : needles) {
        std::size_t at = log.rfind(n);
        if (at != std::string::npos && (best == std::string::npos || at > best)) best = at;
    }
    return best;
}

// The parameters of the last SGR sequence ("CSI params m"), or "none".
std::string last_sgr(const std::string& log) {
    // "none" tells a log with no SGR at all apart from "CSI m", whose parameters are the empty
    // string.
    std::string last = "none";
    for (std::size_t at = log.find("\x1b["); at != std::string::npos;
         at = log.find("\x1b[", at + 1)) {
        // Only digits and ';' are taken after CSI. "\x1b[1;31m" yields "1;31", while "\x1b[?25l"
        // stops at '?' without an 'm' and is skipped.
        std::size_t i = at + 2;
        while (i < log.size() &&
               (std::isdigit(static_cast<unsigned char>(log[i])) || log[i] == ';'))
            ++i;
        // A later match overwrites an earlier one, so the log's last SGR wins.
        if (i < log.size() && log[i] == 'm') last = log.substr(at + 2, i - at - 2);
    }
    return last;
}

}  // namespace

::testing::AssertionResult terminal_restored(const pty_session& s) {
    std::vector<std::string> faults;
    termios now = s.termios_now(), was = s.termios_before();
    if (now.c_iflag != was.c_iflag) faults.push_back("c_iflag differs");
    if (now.c_oflag != was.c_oflag) faults.push_back("c_oflag differs");
    if (now.c_lflag != was.c_lflag) faults.push_back("c_lflag differs");
    // c_cc is an array, so it is compared byte by byte over its full size.
    if (std::memcmp(now.c_cc, was.c_cc, sizeof now.c_cc) != 0) faults.push_back("c_cc differs");
    if (s.alt_screen()) faults.push_back("still on the alternate screen");
    if (!s.cursor_visible()) faults.push_back("cursor left hidden");
    if (!s.pen_is_default())
        faults.push_back(
            "colours or attributes left set (note: CSI ? 1049 l restores the pen that was in "
            "force at CSI ? 1049 h, as DECRC does)");
    // Pushes minus pops are counted for the main and the alternate screen separately, since each
    // screen keeps its own keyboard-flag stack.
    for (bool alt : {false, true}) {
        if (s.kitty_depth(alt) != 0)
            faults.push_back(std::string("keyboard flags pushed minus popped on the ") +
                             (alt ? "alternate" : "main") +
                             " screen: " + std::to_string(s.kitty_depth(alt)));
    }
    const std::string& log = s.output();
    // Besides the emulator's end state, the order of the bytes in the log is checked: the last CSI
    // ? 1049 h must be followed by a CSI ? 1049 l.
    std::size_t alt_on = last_of(log, {"\x1b[?1049h"}), alt_off = last_of(log, {"\x1b[?1049l"});
    if (alt_on != std::string::npos && (alt_off == std::string::npos || alt_off < alt_on))
        faults.push_back("never left the alternate screen (no CSI ? 1049 l at the end)");
    // Either pop form counts. With a pop at 500 and the last 1049 l at 480, the fault is raised.
    std::size_t pop = last_of(log, {"\x1b[<u", "\x1b[<1u"});
    if (s.kitty_pushes() > 0 && alt_off != std::string::npos && alt_on != std::string::npos &&
        (pop == std::string::npos || pop > alt_off))
        faults.push_back("keyboard flags not popped before leaving the alternate screen");
    std::string sgr = last_sgr(log);
    // "" and "0" both reset the pen, and "none" means no colour was ever set.
    if (sgr != "none" && sgr != "" && sgr != "0")
        faults.push_back("the last colour sequence is CSI " + sgr + " m, not a reset");
    std::size_t hide = last_of(log, {"\x1b[?25l"}), show = last_of(log, {"\x1b[?25h"});
    if (hide != std::string::npos && (show == std::string::npos || show < hide))
        faults.push_back("no CSI ? 25 h after the last CSI ? 25 l");
    // Faults are gathered rather than returned at the first one, so a single failure lists
    // everything left behind.
    if (faults.empty()) return ::testing::AssertionSuccess();
    auto r = ::testing::AssertionFailure() << "the terminal was not restored:";
    for (auto& f : faults) r << "\n  - " << f;
    return r << "\n" << s.dump();
}

::testing::AssertionResult exited_with(const pty_session& s, const exit_status& st, int code) {
    // Only a normal exit passes: ended, no signal, and exactly this code, such as 255 after error
    // 0x11.
    if (st.ended && !st.signal && st.code == code) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "expected exit code " << code << ", got " << st.str() << "\n"
           << s.dump();
}

::testing::AssertionResult killed_by(const pty_session& s, const exit_status& st, int sig) {
    // Only the signal is checked here; the exit code is not.
    if (st.ended && st.signal == sig) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected the signal " << sig << " (" << strsignal(sig)
                                         << "), got " << st.str() << "\n"
                                         << s.dump();
}

}  // namespace mzq::e2e
