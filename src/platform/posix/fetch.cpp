// The news download on POSIX: curl, started with an argument vector (never a
// shell) in a process group of its own, its standard input and error on
// /dev/null and its standard output (the HTTP status) in a pipe, limited in
// the size of what it may write, and waited on for no longer than the bound,
// whatever curl and anything it started do. On Linux curl ends with the game
// even when the game is killed outright; a signal that ends the game ends
// and reaps curl and removes its file first.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/download/curl_args.h"
#include "platform/platform.h"
#include "platform/posix/files.h"
#include "platform/posix/posix_io.h"
#include "platform/posix/process_guard.h"

namespace mzq {
namespace {

// curl reports three digits; anything longer is no report of ours.
constexpr std::size_t report_max = 16;
// How often the wait looks whether curl has ended: its children may keep its
// output open, so the end of the output does not tell.
constexpr long long look_ms = 20;

#ifdef NSIG
constexpr int signal_count = NSIG;
#else
constexpr int signal_count = 32;
#endif

// In the child between fork and exec (async-signal-safe calls only): a
// process group of its own, which the game ends whole; on Linux, death with
// the game (parent is the game's pid, to see whether the game ended before
// that took hold); streams; a file size limit of max_bytes (a reply that
// grows past it stops there: the write fails with EFBIG, SIGXFSZ being
// ignored, and the file holds its start); default handling of every other
// signal, since the game's handlers and what a launcher made it ignore are no
// business of curl's; and no signal blocked.
[[noreturn]] void exec_curl(char* const argv[], int out, std::size_t max_bytes, pid_t parent) {
    ::setpgid(0, 0);
#ifdef __linux__
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);
#else
    (void)parent;
#endif
    int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, STDIN_FILENO);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0) {
        limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, static_cast<rlim_t>(max_bytes));
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    for (int sig = 1; sig < signal_count; ++sig) ::signal(sig, SIG_DFL);
    ::signal(SIGXFSZ, SIG_IGN);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execvp(argv[0], argv);
    ::_exit(127);
}

// Starts curl with its standard output into a pipe, whose reading end (non-
// blocking) it returns in out. The child is noted for the signal handlers
// before any signal can come (they are blocked around the fork), and is in
// its own process group before the game can signal that group. 0 if it did
// not start.
pid_t start_curl(std::vector<std::string>& args, std::size_t max_bytes, int& out) {
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int ends[2];
    if (::pipe(ends) != 0) return 0;
    ::fcntl(ends[0], F_SETFD, FD_CLOEXEC);
    ::fcntl(ends[0], F_SETFL, O_NONBLOCK);
    const pid_t game = ::getpid();
    sigset_t all, before;
    sigfillset(&all);
    ::sigprocmask(SIG_BLOCK, &all, &before);
    pid_t pid = ::fork();
    if (pid == 0) exec_curl(argv.data(), ends[1], max_bytes, game);
    if (pid > 0) {
        ::setpgid(pid, pid);  // the child does so too; whichever comes first
        posix::note_child(pid);
    }
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    ::close(ends[1]);
    if (pid < 0) {
        ::close(ends[0]);
        return 0;
    }
    out = ends[0];
    return pid;
}

// Reads what curl's output holds now, without waiting; at most report_max
// bytes are kept. Closes out (and sets it to -1) at its end.
void read_report(int& out, std::string& report) {
    char chunk[64];
    while (out >= 0) {
        ssize_t n = ::read(out, chunk, sizeof chunk);
        if (n > 0) {
            report.append(chunk, std::min(static_cast<std::size_t>(n), report_max - report.size()));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return;
        ::close(out);
        out = -1;
    }
}

// curl's exit status once it has ended, without reaping it (its process
// group stays ours to end); -2 while it runs, -1 if it died by a signal or
// cannot be waited for.
int ended_status(pid_t pid) {
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
        return errno == EINTR ? -2 : -1;
    }
    if (info.si_pid != pid) return -2;
    return info.si_code == CLD_EXITED ? info.si_status : -1;
}

// Waits for curl until the deadline, reading its report meanwhile; then ends
// its whole process group (whatever curl left running, or curl itself when
// it overran) and reaps it. Returns curl's exit status, or -1 if it did not
// end by itself. Nothing here waits past the deadline.
int wait_for_curl(pid_t pid, int out, long long deadline, std::string& report) {
    int status = -2;
    for (;;) {
        read_report(out, report);
        status = ended_status(pid);
        long long left = deadline - posix::monotonic_ms();
        if (status != -2 || left <= 0) break;
        pollfd fds[2] = {{out, POLLIN, 0}, {posix::signal_fd(), POLLIN, 0}};
        if (::poll(fds, 2, static_cast<int>(std::min(left, look_ms))) > 0 && fds[1].revents != 0) {
            posix::take_signals();
        }
    }
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);  // in case its group could not be made
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    posix::note_child(0);
    read_report(out, report);  // what curl wrote just before it ended
    if (out >= 0) ::close(out);
    return status < 0 ? -1 : status;
}

// The size of the open file fd, or -1.
long long file_size(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? static_cast<long long>(st.st_size) : -1;
}

}  // namespace

bool download(const std::string& url, const std::string& path, int max_seconds,
              std::size_t max_bytes) {
    long long deadline = posix::monotonic_ms() + std::max(1, max_seconds) * 1000LL;
    posix::remove_stale_temp_files(path);
    // curl writes into a new file of ours (never a link planted where it
    // writes), held locked until it replaces path or is removed.
    std::string part;
    int fd = posix::create_unique_file(path, part);
    if (fd < 0) return false;
    posix::note_temp_file(part.c_str());
    // With SIGCHLD ignored (a launcher may hand it down so) the kernel reaps
    // curl by itself and its status is lost: a good fetch would count as failed.
    ::signal(SIGCHLD, SIG_DFL);
    std::vector<std::string> args = curl_arguments("curl", url, part, max_seconds);
    int out = -1;
    bool ok = false;
    if (pid_t pid = start_curl(args, max_bytes, out)) {
        std::string report;
        // curl keeps its own --max-time; a curl that overruns it (a stuck name
        // lookup, a hung process) is killed, so the bound holds in all cases.
        const int status = wait_for_curl(pid, out, deadline, report);
        ok = curl_fetch_kept(status, report, file_size(fd), max_bytes) &&
             ::rename(part.c_str(), path.c_str()) == 0;
    }
    if (!ok) ::unlink(part.c_str());
    ::close(fd);
    posix::note_temp_file(nullptr);
    return ok;
}

}  // namespace mzq
