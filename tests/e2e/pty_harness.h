// The end-to-end tests' view of a pty session (support/pty_session.h): the
// real mzq binary on a pseudo-terminal in a fresh working folder, with the
// waits giving test results that carry the screen when they fail. A screen
// is checked whole with expect(), which waits until the screen matches and
// else sets the expected and the actual screen side by side.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string_view>

#include "support/frames.h"
#include "support/pty_session.h"

namespace mzq::e2e {

using std::chrono::milliseconds;
constexpr milliseconds default_deadline{5000};

using exit_status = pty::exit_status;
using pty::escaped;
using pty::terminal_kind;
using spawn_options = pty::options;

class pty_session : public pty::session {
  public:
    explicit pty_session(const spawn_options& opt) : session(opt) {}

    // Waits until the whole screen shows want (text and colours, in the
    // notation of support/frames.h).
    ::testing::AssertionResult expect(const test::frame& want,
                                      milliseconds deadline = default_deadline);
    // Waits until the screen holds text (rows joined by '\n'): for steps
    // whose point is timing, not the screen's content.
    ::testing::AssertionResult wait_for(std::string_view text,
                                        milliseconds deadline = default_deadline);
    // Waits until pred() holds; what names the awaited state for the message.
    ::testing::AssertionResult wait_until(const std::function<bool()>& pred, std::string_view what,
                                          milliseconds deadline = default_deadline);
    exit_status wait_exit(milliseconds deadline = default_deadline) {
        return session::wait_exit(deadline);
    }
    ::testing::AssertionResult wait_stopped(milliseconds deadline = default_deadline);

    // Waits until the game reads a line (the cursor shown, kitty flags
    // popped), then types the text ("137\r"). On the shell's screen, where
    // the cursor is always shown, wait for the prompt first.
    ::testing::AssertionResult type_line(std::string_view text,
                                         milliseconds deadline = default_deadline);
    // The same wait, then the text in one write, as a terminal sends a paste.
    ::testing::AssertionResult paste_line(std::string_view text,
                                          milliseconds deadline = default_deadline);

  private:
    ::testing::AssertionResult line_ready(milliseconds deadline);
};

// The terminal is as the game found it: modes, cursor, colours, keyboard
// flags, main screen; and the closing bytes came in the right order.
::testing::AssertionResult terminal_restored(const pty_session& s);

// Status helpers that print the screen when they fail.
::testing::AssertionResult exited_with(const pty_session& s, const exit_status& st, int code);
::testing::AssertionResult killed_by(const pty_session& s, const exit_status& st, int sig);

}  // namespace mzq::e2e
