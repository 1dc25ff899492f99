// The news download on POSIX: curl, started with an argument vector through
// posix_spawnp (never a shell), its standard streams on /dev/null, and waited
// on for no longer than the bound, whatever curl does.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/download/curl_args.h"
#include "platform/platform.h"

extern char** environ;

namespace mzq {
namespace {

// Releases the spawn attributes however the spawn ends.
struct spawn_setup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    spawn_setup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attr);
    }
    ~spawn_setup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
    }
    spawn_setup(const spawn_setup&) = delete;
    spawn_setup& operator=(const spawn_setup&) = delete;
};

// curl's streams go to /dev/null so that it neither reads the player's
// keys nor writes over the screen; its signals start from the defaults, since
// the terminal console may have changed ours.
bool prepare(spawn_setup& s) {
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        int flags = fd == STDIN_FILENO ? O_RDONLY : O_WRONLY;
        if (posix_spawn_file_actions_addopen(&s.actions, fd, "/dev/null", flags, 0) != 0) {
            return false;
        }
    }
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int sig : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGCHLD}) sigaddset(&defaults, sig);
    return posix_spawnattr_setsigmask(&s.attr, &none) == 0 &&
           posix_spawnattr_setsigdefault(&s.attr, &defaults) == 0 &&
           posix_spawnattr_setflags(&s.attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
}

// Waits for the child until the deadline, then kills it. Returns its exit
// status, or -1 if it did not end by itself.
int wait_bounded(pid_t pid, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (r < 0 && errno != EINTR) return -1;
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return -1;
}

}  // namespace

bool download(const std::string& url, const std::string& path, int max_seconds) {
    max_seconds = std::max(1, max_seconds);
    std::vector<std::string> args = curl_arguments("curl", url, path, max_seconds);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::remove(path.c_str());
    // With SIGCHLD ignored (a launcher may hand it down so) the kernel reaps
    // curl by itself and its status is lost: a good fetch would count as failed.
    signal(SIGCHLD, SIG_DFL);
    spawn_setup setup;
    if (!prepare(setup)) return false;
    // curl keeps its own --max-time; a curl that overruns it (a stuck name
    // lookup, a hung process) is killed, so the bound holds in all cases.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(max_seconds);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "curl", &setup.actions, &setup.attr, argv.data(), environ) != 0) {
        return false;
    }
    if (wait_bounded(pid, deadline) != 0) {
        std::remove(path.c_str());
        return false;
    }
    // An empty reply is a whole file too; some curl versions create none.
    if (std::FILE* f = std::fopen(path.c_str(), "ab")) return std::fclose(f) == 0;
    return false;
}

}  // namespace mzq
