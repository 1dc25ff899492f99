// A program on a pseudo-terminal; see pty_process.h.
#include "support/pty_process.h"

#include <fcntl.h>
#include <poll.h>
#if defined(__APPLE__)
#include <util.h>  // openpty
#else
#include <pty.h>
#endif
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace mzq::pty {

// A signal is reported ahead of the code, because a program killed by a signal never gets an exit
// code and keeps -1; "still running" means reap or stopped has not yet seen it end.
std::string exit_status::str() const {
    if (!ended) return "still running";
    if (signal)
        return "killed by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
    return "exit code " + std::to_string(code);
}

namespace {

// Closes every descriptor from 3 up, so that none of the caller's leaks in.
void close_inherited() {
#if defined(__linux__) && defined(SYS_close_range)
    // One close_range call closes every descriptor from 3 to the highest; if it fails or is
    // unavailable, the loop below closes only descriptors under 1024.
    if (::syscall(SYS_close_range, 3U, ~0U, 0U) == 0) return;
#endif
    for (int fd = 3; fd < 1024; ++fd) ::close(fd);
}

// The child's side, between fork and exec: only async-signal-safe calls
// and the environment, then the program. Exits 126 or 127 when it cannot.
[[noreturn]] void become(const launch& how, int slave, int err_fd, char* const* argv) {
    ::setsid();
    ::ioctl(slave, TIOCSCTTY, 0);
    ::dup2(slave, 0);
    ::dup2(slave, 1);
    ::dup2(err_fd >= 0 ? err_fd : slave, 2);
    // This runs after the dup2 calls, so standard output and stderr still reach the terminal while
    // descriptor 0 is left closed.
    if (how.close_stdin) ::close(0);
    rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);  // the signals tests send leave no core files
    // Ignored dispositions and the blocked mask survive exec, so both are reset here and the
    // program starts as if launched from a plain shell.
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGTSTP}) ::signal(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    // This runs after the dup2 calls, so the original slave, the master copy and both pipe ends
    // above 2 are closed while 0 to 2 stay open.
    close_inherited();
    // A failed chdir exits 126 and a failed exec exits 127, so status().code tells the two apart.
    if (!how.dir.empty() && ::chdir(how.dir.c_str()) != 0) ::_exit(126);
    ::setenv("TERM", "xterm-256color", 1);
    ::setenv("LANG", "C.UTF-8", 1);
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_CTYPE");
    ::unsetenv("NO_COLOR");
    // putenv runs after the fixed settings, so an entry in how.env can override TERM or LANG.
    for (const std::string& e : how.env) ::putenv(const_cast<char*>(e.c_str()));
    ::execvp(argv[0], argv);
    ::_exit(127);
}

}  // namespace

process::process(const launch& how) {
    if (how.argv.empty()) throw std::runtime_error("no program to start");
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(how.rows);
    ws.ws_col = static_cast<unsigned short>(how.cols);
    if (::openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0)
        throw std::runtime_error("openpty failed");
    ::tcgetattr(slave_, &before_);
    int err_fds[2] = {-1, -1};
    if (how.capture_stderr && ::pipe(err_fds) != 0) throw std::runtime_error("pipe failed");

    std::vector<char*> argv;
    for (const std::string& a : how.argv) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    started_ = std::chrono::steady_clock::now();
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    // become never returns. The argv pointers stay valid because they point into how.argv, which
    // outlives the call.
    if (pid_ == 0) become(how, slave_, err_fds[1], argv.data());
    // The parent closes its write end, so once the child exits, reading the pipe reaches end of
    // file instead of waiting on a writer.
    if (how.capture_stderr) {
        ::close(err_fds[1]);
        err_pipe_ = err_fds[0];
        ::fcntl(err_pipe_, F_SETFL, O_NONBLOCK);
    }
    ::fcntl(master_, F_SETFL, O_NONBLOCK);
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
}

process::~process() {
    // reap is tried first so that a program that has already ended is not signalled; otherwise
    // SIGKILL and a blocking waitpid leave no zombie.
    if (pid_ > 0 && !reap()) {
        ::kill(pid_, SIGKILL);
        int st;
        ::waitpid(pid_, &st, 0);
    }
    for (int fd : {master_, slave_, err_pipe_}) {
        if (fd >= 0) ::close(fd);
    }
}

void process::send(std::string_view bytes) {
    while (master_ >= 0 && !bytes.empty()) {
        ssize_t n = ::write(master_, bytes.data(), bytes.size());
        // The master is non-blocking, so EAGAIN retries at once until the terminal accepts the
        // bytes; any other failure drops the rest.
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// Each call makes at most one read of up to 64 KiB, so taking in a long burst of output needs
// repeated calls.
std::size_t process::read(std::string& out, std::chrono::milliseconds timeout) {
    char buf[65536];
    for (;;) {
        if (master_ < 0) return 0;
        pollfd p{master_, POLLIN, 0};
        int r = ::poll(&p, 1, static_cast<int>(timeout.count()));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0 || !(p.revents & (POLLIN | POLLHUP | POLLERR))) return 0;
        ssize_t n = ::read(master_, buf, sizeof buf);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return 0;  // EIO: the terminal is hung up
        out.append(buf, static_cast<std::size_t>(n));
        return static_cast<std::size_t>(n);
    }
}

// reap and stopped share status_; once ended is set, neither calls waitpid for this pid again.
bool process::reap() {
    if (status_.ended) return true;
    int st = 0;
    if (::waitpid(pid_, &st, WNOHANG) != pid_) return false;
    status_.ended = true;
    if (WIFEXITED(st)) status_.code = WEXITSTATUS(st);
    if (WIFSIGNALED(st)) status_.signal = WTERMSIG(st);
    return true;
}

bool process::stopped() {
    if (status_.ended) return false;
    int st = 0;
    if (::waitpid(pid_, &st, WNOHANG | WUNTRACED) != pid_) return false;
    if (WIFSTOPPED(st)) return true;
    // An end seen here is recorded exactly as reap records it, so a later reap returns true
    // without waiting again.
    status_.ended = true;
    if (WIFEXITED(st)) status_.code = WEXITSTATUS(st);
    if (WIFSIGNALED(st)) status_.signal = WTERMSIG(st);
    return false;
}

void process::kill(int sig) {
    ::kill(pid_, sig);
}

void process::resize(int rows, int cols) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    ::ioctl(master_, TIOCSWINSZ, &ws);
}

// With master_ at -1, send, read and hung_up all see the hangup; slave_ stays open for modes_now.
void process::hang_up() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
}

termios process::modes_now() const {
    termios t{};
    ::tcgetattr(slave_, &t);
    return t;
}

// Reads until the non-blocking pipe is empty or closed, and keeps everything in err_text_, so each
// call returns all text so far.
std::string process::stderr_text() {
    char buf[4096];
    ssize_t n;
    while (err_pipe_ >= 0 && (n = ::read(err_pipe_, buf, sizeof buf)) > 0)
        err_text_.append(buf, static_cast<std::size_t>(n));
    return err_text_;
}

// For example, the bytes ESC [ 2 J CR LF become "\e[2J\x0d\n" followed by a real line break; bytes
// of 0x80 and above pass through unchanged, so UTF-8 text stays readable.
std::string escaped(std::string_view bytes) {
    std::string out;
    char buf[8];
    for (unsigned char b : bytes) {
        if (b == 0x1b) {
            out += "\\e";
        } else if (b == '\n') {
            out += "\\n\n";
        } else if (b < 0x20 || b == 0x7f) {
            std::snprintf(buf, sizeof buf, "\\x%02x", b);
            out += buf;
        } else {
            out += static_cast<char>(b);
        }
    }
    return out;
}

}  // namespace mzq::pty
