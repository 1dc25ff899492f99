// Restoring the terminal on every way out, and around a stop; see
// terminal_guard.h.
#include "platform/posix/terminal_guard.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <exception>

#include "platform/posix/posix_io.h"
#include "platform/posix/process_guard.h"

namespace mzq::posix {
namespace {

termios g_saved{};
// The mode set last, in one of two slots: a handler reads the slot that
// g_mode_slot names while the next mode is copied into the other.
termios g_modes[2]{};
volatile sig_atomic_t g_mode_slot = -1;
volatile sig_atomic_t g_have_mode = 0;
volatile sig_atomic_t g_escapes = 0;
volatile sig_atomic_t g_raw = 0;
volatile sig_atomic_t g_alt = 0;
volatile sig_atomic_t g_kitty = 0;
// What a stop undid, for the continue to redo.
volatile sig_atomic_t g_stopped = 0;
volatile sig_atomic_t g_stopped_raw = 0;
volatile sig_atomic_t g_stopped_alt = 0;
volatile sig_atomic_t g_stopped_kitty = 0;
volatile sig_atomic_t g_continues = 0;
int g_wake_pipe[2] = {-1, -1};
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

void wake() {
    char byte = 1;
    if (g_wake_pipe[1] >= 0 && ::write(g_wake_pipe[1], &byte, 1) < 0) {
        // Full pipe: a wake is pending already.
    }
}

void on_resize(int) {
    int saved_errno = errno;
    wake();
    errno = saved_errno;
}

// SIGTSTP (from kill; the keyboard's Ctrl+Z is a key): the terminal as it
// was found, then stop. SIGSTOP rather than SIGTSTP again, since a stop
// signal with its default action is dropped in an orphaned process group
// and the game must stop all the same, its terminal restored.
void on_stop(int) {
    int saved_errno = errno;
    sig_atomic_t raw = g_raw, alt = g_alt, kitty = g_kitty;
    restore_terminal();
    g_stopped_raw = raw;
    g_stopped_alt = alt;
    g_stopped_kitty = kitty;
    g_stopped = 1;
    ::raise(SIGSTOP);
    errno = saved_errno;
}

// SIGCONT: redoes what the stop undid, in the order it was first done (the
// keyboard flags are pushed on the game's own screen). After a stop that was
// not ours (SIGSTOP) the shell may have set its own mode: ours again. The
// screen is drawn again by the game, which the wake tells.
void on_continue(int) {
    int saved_errno = errno;
    bool ours = g_stopped != 0;
    g_stopped = 0;
    bool raw = ours ? g_stopped_raw != 0 : g_raw != 0;
    if (raw && g_have_mode && g_mode_slot >= 0) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &g_modes[g_mode_slot]);
        g_raw = 1;
    }
    if (ours && g_stopped_alt && g_escapes) {
        g_alt = 1;
        put("\x1b[?1049h\x1b[?25l");
    }
    if (ours && g_stopped_kitty && g_escapes) {
        g_kitty = 1;
        put(kitty_flags_push);
    }
    g_continues = g_continues + 1;
    wake();
    errno = saved_errno;
}

void on_terminate() {
    restore_terminal();
    if (g_previous_terminate) g_previous_terminate();
    std::abort();
}

// Both ends non-blocking and closed on exec (in one call where pipe2 is).
bool open_wake_pipe() {
#ifdef __linux__
    return ::pipe2(g_wake_pipe, O_NONBLOCK | O_CLOEXEC) == 0;
#else
    if (::pipe(g_wake_pipe) != 0) return false;
    for (int fd : g_wake_pipe) {
        ::fcntl(fd, F_SETFL, O_NONBLOCK);
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    return true;
#endif
}

}  // namespace

void guard_terminal(const termios* saved, bool escapes) {
    if (saved) {
        g_saved = *saved;
        g_have_mode = 1;
    }
    g_escapes = escapes ? 1 : 0;
    if (!saved && !escapes) return;  // nothing will change: nothing to undo
    if (escapes && open_wake_pipe()) catch_signal(SIGWINCH, on_resize, true);
    catch_signal(SIGTSTP, on_stop, true);
    catch_signal(SIGCONT, on_continue, true);
    std::atexit([] { restore_terminal(); });
    g_previous_terminate = std::set_terminate(on_terminate);
}

const termios& saved_mode() {
    return g_saved;
}

void set_input_mode(const termios& mode, bool flush) {
    int next = g_mode_slot == 0 ? 1 : 0;
    g_modes[next] = mode;
    g_mode_slot = next;
    g_raw = 1;
    ::tcsetattr(STDIN_FILENO, flush ? TCSAFLUSH : TCSANOW, &mode);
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
    clean_up_for_exit();
    restore_terminal();
    ::signal(SIGINT, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(SIGINT);
    ::_exit(128 + SIGINT);  // only if SIGINT could not end the process
}

int wake_fd() {
    return g_wake_pipe[0];
}

bool take_wake() {
    if (g_wake_pipe[0] < 0) return false;
    char buf[64];
    bool any = false;
    while (::read(g_wake_pipe[0], buf, sizeof buf) > 0) any = true;
    return any;
}

long continues() {
    return g_continues;
}

}  // namespace mzq::posix
