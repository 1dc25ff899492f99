// Standard streams, fatal signals and the clean-up before the end; see
// process_guard.h.
#include "platform/posix/process_guard.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/signalfd.h>
#endif

#include <cerrno>
#include <cstring>
#include <initializer_list>

#include "platform/platform.h"
#include "platform/posix/posix_io.h"
#include "platform/posix/terminal_guard.h"

namespace mzq::posix {
namespace {

volatile sig_atomic_t g_child = 0;
volatile sig_atomic_t g_have_temp = 0;
char g_temp[4096];
int g_signal_fd = -1;

// Cleans up, restores the terminal, then lets the signal do what it would
// have done (the parent sees the real signal as the cause of death).
void end_by_signal(int sig) {
    clean_up_for_exit();
    restore_terminal();
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

#ifdef __linux__
// The same for a signal that is blocked (it came through signal_fd): raised,
// it waits until it is unblocked, and then ends the process.
[[noreturn]] void end_by_blocked_signal(int sig) {
    end_by_signal(sig);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::_exit(128 + sig);  // only if the signal could not end the process
}
#endif

// A closed descriptor 0-2 would be taken by the next file opened, and the
// game's output would go into its save file or its input come from it.
void open_closed_standard_streams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        int null = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (null >= 0 && null != fd) {  // a lower one was closed too and took it
            ::dup2(null, fd);
            ::close(null);
        }
    }
}

// Calls f for each signal from outside whose default ends the process and
// that hardly anything sends to a game: user signals, timers, limits, the
// real-time ones.
template <class F>
void for_each_rare_signal(F f) {
    for (int sig : {SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU}) f(sig);
#ifdef SIGIO
    f(SIGIO);
#endif
#ifdef SIGPWR
    f(SIGPWR);
#endif
#ifdef SIGSTKFLT
    f(SIGSTKFLT);
#endif
#ifdef SIGEMT
    f(SIGEMT);
#endif
#ifdef SIGRTMIN
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) f(sig);
#endif
}

// The rare signals come through a signalfd where there is one: two calls
// instead of a handler for each. Elsewhere each gets the handler.
void watch_rare_signals() {
#ifdef __linux__
    sigset_t set;
    sigemptyset(&set);
    for_each_rare_signal([&set](int sig) { sigaddset(&set, sig); });
    if (::sigprocmask(SIG_BLOCK, &set, nullptr) == 0) {
        g_signal_fd = ::signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
        if (g_signal_fd >= 0) return;
        ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    }
#endif
    for_each_rare_signal([](int sig) { catch_signal(sig, end_by_signal, true); });
}

}  // namespace

void guard_process() {
    open_closed_standard_streams();
    ::signal(SIGXFSZ, SIG_IGN);
    // Signals from outside: ignored ones stay ignored.
    for (int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE}) {
        catch_signal(sig, end_by_signal, true);
    }
    watch_rare_signals();
    // Faults of the program itself.
    for (int sig : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS}) {
        catch_signal(sig, end_by_signal, false);
    }
}

int signal_fd() {
    return g_signal_fd;
}

void take_signals() {
#ifdef __linux__
    signalfd_siginfo info{};
    while (g_signal_fd >= 0 && ::read(g_signal_fd, &info, sizeof info) == sizeof info) {
        const int sig = static_cast<int>(info.ssi_signo);
        struct sigaction now {};
        if (::sigaction(sig, nullptr, &now) == 0 && now.sa_handler == SIG_IGN) continue;
        end_by_blocked_signal(sig);
    }
#endif
}

void note_child(pid_t pid) {
    g_child = static_cast<sig_atomic_t>(pid);
}

void note_temp_file(const char* path) {
    g_have_temp = 0;
    if (path == nullptr) return;
    std::size_t n = std::strlen(path);
    if (n >= sizeof g_temp) return;
    std::memcpy(g_temp, path, n + 1);
    g_have_temp = 1;  // only now is the whole path there for a handler
}

void clean_up_for_exit() noexcept {
    int saved_errno = errno;
    if (pid_t child = static_cast<pid_t>(g_child); child > 0) {
        g_child = 0;
        ::kill(-child, SIGKILL);  // curl's process group: curl and whatever it started
        ::kill(child, SIGKILL);
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    if (g_have_temp) {
        g_have_temp = 0;
        ::unlink(g_temp);
    }
    errno = saved_errno;
}

}  // namespace mzq::posix

namespace mzq {

void prepare_process() {
    posix::guard_process();
}

}  // namespace mzq
