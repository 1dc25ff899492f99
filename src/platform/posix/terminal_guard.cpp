// Restoring the terminal on every way out; see terminal_guard.h.
#include "platform/posix/terminal_guard.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <initializer_list>

namespace mzq::posix {
namespace {

termios g_saved{};
volatile sig_atomic_t g_have_mode = 0;
volatile sig_atomic_t g_escapes = 0;
volatile sig_atomic_t g_raw = 0;
volatile sig_atomic_t g_alt = 0;
volatile sig_atomic_t g_kitty = 0;
int g_resize_pipe[2] = {-1, -1};
std::terminate_handler g_previous_terminate = nullptr;

// write(2) of a literal, retried; the only output a handler may make.
template <std::size_t N>
void put(const char (&s)[N]) {
    const char* p = s;
    std::size_t n = N - 1;
    while (n > 0) {
        ssize_t k = ::write(STDOUT_FILENO, p, n);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) return;
        p += k;
        n -= static_cast<std::size_t>(k);
    }
}

// Restores, then lets the signal do what it would have done (the parent sees
// the real signal as the cause of death).
void on_fatal_signal(int sig) {
    restore_terminal();
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

void on_resize(int) {
    int saved_errno = errno;
    char byte = 1;
    if (::write(g_resize_pipe[1], &byte, 1) < 0) {
        // Full pipe: a resize is pending already.
    }
    errno = saved_errno;
}

void on_terminate() {
    restore_terminal();
    if (g_previous_terminate) g_previous_terminate();
    std::abort();
}

void catch_signal(int sig, void (*handler)(int), bool keep_ignored) {
    struct sigaction old {};
    if (keep_ignored && ::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) {
        return;  // a background job keeps ignoring what it was told to ignore
    }
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(sig, &sa, nullptr);
}

bool open_resize_pipe() {
    if (::pipe(g_resize_pipe) != 0) return false;
    for (int fd : g_resize_pipe) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    return true;
}

}  // namespace

void guard_terminal(const termios* saved, bool escapes) {
    if (saved) {
        g_saved = *saved;
        g_have_mode = 1;
    }
    g_escapes = escapes ? 1 : 0;
    if (!saved && !escapes) return;  // nothing will change: nothing to undo
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) {
        catch_signal(sig, on_fatal_signal, true);
    }
    for (int sig : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE}) catch_signal(sig, on_fatal_signal, false);
    if (escapes && open_resize_pipe()) catch_signal(SIGWINCH, on_resize, false);
    std::atexit([] { restore_terminal(); });
    g_previous_terminate = std::set_terminate(on_terminate);
}

const termios& saved_mode() {
    return g_saved;
}

void note_raw_mode(bool on) {
    g_raw = on ? 1 : 0;
}
void note_alternate_screen(bool on) {
    g_alt = on ? 1 : 0;
}
void note_kitty_flags(bool on) {
    g_kitty = on ? 1 : 0;
}

void restore_terminal() noexcept {
    int saved_errno = errno;
    if (g_escapes) {
        if (g_kitty) put("\x1b[<u");  // pop while still on the alternate screen
        g_kitty = 0;
        put("\x1b[?2026l\x1b[0m\x1b[?25h");
        // Leaving the alternate screen restores the pen saved on entering it
        // (as DECRC does): reset it again so the shell gets default colours.
        if (g_alt) put("\x1b[?1049l\x1b[0m");
        g_alt = 0;
    }
    if (g_raw && g_have_mode) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved);
    g_raw = 0;
    errno = saved_errno;
}

void end_by_interrupt() {
    restore_terminal();
    ::signal(SIGINT, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(SIGINT);
    ::_exit(128 + SIGINT);  // only if SIGINT could not end the process
}

int resize_fd() {
    return g_resize_pipe[0];
}

bool take_resize() {
    if (g_resize_pipe[0] < 0) return false;
    char buf[64];
    bool any = false;
    while (::read(g_resize_pipe[0], buf, sizeof buf) > 0) any = true;
    return any;
}

}  // namespace mzq::posix
