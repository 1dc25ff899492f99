// The news download on POSIX: curl, started with an argument vector (never a
// shell), its standard input and error on /dev/null and its standard output
// (the HTTP status) in a pipe, limited in the size of what it may write, and
// waited on for no longer than the bound, whatever curl does. While it runs,
// a signal that ends the game ends and reaps curl and removes its file first.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

#ifdef NSIG
constexpr int signal_count = NSIG;
#else
constexpr int signal_count = 32;
#endif

// In the child between fork and exec (async-signal-safe calls only): streams,
// a file size limit of max_bytes (a reply of unknown length that grows past
// it fails: the write fails with EFBIG, SIGXFSZ being ignored), default
// handling of every other signal, since the game's handlers and what a
// launcher made it ignore are no business of curl's, and no signal blocked.
[[noreturn]] void exec_curl(char* const argv[], int out, std::size_t max_bytes) {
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

// Starts curl with its standard output into a pipe, whose reading end it
// returns in out. The child is noted for the signal handlers before any
// signal can come (they are blocked around the fork). 0 if it did not start.
pid_t start_curl(std::vector<std::string>& args, std::size_t max_bytes, int& out) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int ends[2];
    if (::pipe(ends) != 0) return 0;
    ::fcntl(ends[0], F_SETFD, FD_CLOEXEC);
    sigset_t all, before;
    sigfillset(&all);
    ::sigprocmask(SIG_BLOCK, &all, &before);
    pid_t pid = ::fork();
    if (pid == 0) exec_curl(argv.data(), ends[1], max_bytes);
    if (pid > 0) posix::note_child(pid);
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    ::close(ends[1]);
    if (pid < 0) {
        ::close(ends[0]);
        return 0;
    }
    out = ends[0];
    return pid;
}

// Waits for curl until the deadline, reading its report meanwhile, then
// kills it. Returns its exit status, or -1 if it did not end by itself.
int wait_for_curl(pid_t pid, int out, long long deadline, std::string& report) {
    int status = -1;
    for (;;) {
        int how = 0;
        pid_t r = ::waitpid(pid, &how, WNOHANG);
        if (r == pid) {
            status = WIFEXITED(how) ? WEXITSTATUS(how) : -1;
            break;
        }
        if (r < 0 && errno != EINTR) break;
        long long left = deadline - posix::monotonic_ms();
        if (left <= 0) {
            ::kill(pid, SIGKILL);
            while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
            break;
        }
        // Once curl has closed its output it is about to end: look again soon.
        pollfd p{out, POLLIN, 0};
        ::poll(&p, 1, static_cast<int>(std::min(left, out >= 0 ? 1000LL : 10LL)));
        if (out < 0 || p.revents == 0) continue;
        char chunk[64];
        ssize_t n = ::read(out, chunk, sizeof chunk);
        if (n > 0) {
            report.append(chunk, std::min(static_cast<std::size_t>(n), report_max));
        } else if (n == 0 || errno != EINTR) {
            ::close(out);
            out = -1;
        }
    }
    posix::note_child(0);
    if (out >= 0) {  // the rest of the report, after curl ended
        char chunk[64];
        ssize_t n;
        while ((n = ::read(out, chunk, sizeof chunk)) > 0 && report.size() < report_max) {
            report.append(chunk, static_cast<std::size_t>(n));
        }
        ::close(out);
    }
    return status;
}

bool holds_between(const std::string& path, std::size_t low, std::size_t high) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0 &&
           static_cast<std::size_t>(st.st_size) >= low &&
           static_cast<std::size_t>(st.st_size) <= high;
}

}  // namespace

bool download(const std::string& url, const std::string& path, int max_seconds,
              std::size_t max_bytes) {
    long long deadline = posix::monotonic_ms() + std::max(1, max_seconds) * 1000LL;
    // curl writes into a new file of ours (never a link planted where it
    // writes), which replaces path only when the whole reply is good.
    std::string part;
    int fd = posix::create_unique_file(path, part);
    if (fd < 0) return false;
    ::close(fd);
    posix::note_temp_file(part.c_str());
    // With SIGCHLD ignored (a launcher may hand it down so) the kernel reaps
    // curl by itself and its status is lost: a good fetch would count as failed.
    ::signal(SIGCHLD, SIG_DFL);
    std::vector<std::string> args = curl_arguments("curl", url, part, max_seconds, max_bytes);
    int out = -1;
    bool ok = false;
    if (pid_t pid = start_curl(args, max_bytes, out)) {
        std::string report;
        // curl keeps its own --max-time; a curl that overruns it (a stuck name
        // lookup, a hung process) is killed, so the bound holds in all cases.
        ok = wait_for_curl(pid, out, deadline, report) == 0 && curl_reply_succeeded(report) &&
             holds_between(part, 1, max_bytes) && ::rename(part.c_str(), path.c_str()) == 0;
    }
    if (!ok) ::unlink(part.c_str());
    posix::note_temp_file(nullptr);
    return ok;
}

}  // namespace mzq
