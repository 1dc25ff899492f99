// POSIX helpers; see posix_io.h.
#include "platform/posix/posix_io.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/process_guard.h"
#include "platform/posix/terminal_guard.h"

namespace mzq::posix {

long long monotonic_ms() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd fds[2] = {{fd, POLLOUT, 0}, {signal_fd(), POLLIN, 0}};
            if (::poll(fds, 2, -1) > 0 && fds[1].revents != 0) take_signals();
            continue;
        }
        if (n <= 0) return;  // the output is gone; nothing else can show it
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

bool wait_readable(int fd, long long deadline, const std::function<void()>& on_wake) {
    for (;;) {
        int timeout = -1;
        if (deadline >= 0) {
            long long left = deadline - monotonic_ms();
            if (left <= 0) return false;
            timeout = left > 1000000 ? 1000000 : static_cast<int>(left);
        }
        pollfd fds[3] = {{fd, POLLIN, 0}, {wake_fd(), POLLIN, 0}, {signal_fd(), POLLIN, 0}};
        int n = ::poll(fds, 3, timeout);              // negative descriptors are skipped
        if (n < 0 && errno != EINTR) return fd >= 0;  // let the read report it
        if (fds[2].revents != 0) take_signals();
        if (fds[1].revents != 0 && take_wake() && on_wake) on_wake();
        if (fd >= 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0) {
            return true;
        }
    }
}

bool hung_up(int fd) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

void terminal_size(int& rows, int& cols) {
    winsize ws{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        rows = ws.ws_row;
        cols = ws.ws_col;
    } else {
        rows = 24;
        cols = 80;
    }
}

// One call for a signal that was not ignored, which is nearly every one: the
// handler is set, and an ignored signal's old action put back. One sent in
// between ends the game as if it had not been ignored.
void catch_signal(int sig, void (*handler)(int), bool keep_ignored) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    struct sigaction old {};
    if (::sigaction(sig, &sa, &old) == 0 && keep_ignored && old.sa_handler == SIG_IGN) {
        ::sigaction(sig, &old, nullptr);
    }
}

}  // namespace mzq::posix
