// Small POSIX helpers that the console and the process guards share: the
// monotonic clock, whole writes, a blocking wait that also notices resizes,
// and signal handlers.
#pragma once

#include <functional>
#include <string_view>

namespace mzq::posix {

// Milliseconds on CLOCK_MONOTONIC: the clock of every deadline.
long long monotonic_ms();

// Writes all of bytes to fd (retrying short writes and interruptions; while
// the terminal takes nothing, a rare signal still ends the game).
void write_all(int fd, std::string_view bytes);

// Blocks in poll until fd is readable (fd -1: never) or the deadline on the
// monotonic clock passes (deadline -1: never). A terminal resize, or the
// continue after a stop, that comes meanwhile calls on_wake; a rare signal
// (signal_fd) ends the game there. Returns true when fd is readable (also
// at its end or on an error, which the following read reports).
bool wait_readable(int fd, long long deadline, const std::function<void()>& on_wake);

// Whether fd's other end has gone (a hung-up terminal), without waiting.
bool hung_up(int fd);

// Sends sig to handler from now on, restarting interrupted calls. With
// keep_ignored, a signal that this process was started ignoring (a
// background job without job control, a nohup) stays ignored.
void catch_signal(int sig, void (*handler)(int), bool keep_ignored);

// The terminal's size from TIOCGWINSZ on standard output (80x24 if unknown).
void terminal_size(int& rows, int& cols);

}  // namespace mzq::posix
