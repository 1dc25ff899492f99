// The game as a child process; see game_process.h.
#include "game_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

namespace mzq::faults {
namespace {

// The test process must outlive a game that closes its input early: a write
// to that pipe then fails with EPIPE instead of killing the test.
const bool sigpipe_ignored = [] {
    signal(SIGPIPE, SIG_IGN);
    return true;
}();

void set_flag(int fd, int get, int set, int flag) {
    fcntl(fd, set, fcntl(fd, get) | flag);
}

// A pipe whose ends are closed in the game, which gets dup2 copies.
void make_pipe(int ends[2]) {
    if (pipe(ends) != 0) std::abort();
    for (int i = 0; i < 2; ++i) set_flag(ends[i], F_GETFD, F_SETFD, FD_CLOEXEC);
}

// The inherited environment without MZQ_NEWS_HOST, the changed and the
// removed names, then the changes.
std::vector<std::string> environment(const launch& how) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string entry = *e;
        std::string name = entry.substr(0, entry.find('='));
        bool replaced = name == "MZQ_NEWS_HOST" || name == "LC_ALL";
        for (const auto& [key, value] : how.env) replaced = replaced || key == name;
        for (const auto& key : how.unset) replaced = replaced || key == name;
        if (!replaced) env.push_back(entry);
    }
    // Output text is UTF-8 whatever the test machine's locale, unless the
    // test sets or removes LC_ALL itself to try the game in another locale.
    bool own_locale = std::find(how.unset.begin(), how.unset.end(), "LC_ALL") != how.unset.end();
    for (const auto& [key, value] : how.env) own_locale = own_locale || key == "LC_ALL";
    if (!own_locale) env.push_back("LC_ALL=C.UTF-8");
    for (const auto& [key, value] : how.env) env.push_back(key + "=" + value);
    return env;
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (auto& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

}  // namespace

game_process::game_process(const launch& how) {
    std::vector<std::string> args = {how.program.string()};
    args.insert(args.end(), how.args.begin(), how.args.end());
    std::vector<std::string> env = environment(how);
    std::vector<char*> argv = pointers(args), envp = pointers(env);
    std::string dir = how.dir.string();
    const std::vector<int>& ignored = how.ignored;
    const std::vector<int>& closed = how.closed;
    const long long file_size_limit = how.file_size_limit;

    int in[2], out[2], err[2];
    make_pipe(in);
    make_pipe(out);
    make_pipe(err);
    pid_ = fork();
    if (pid_ == 0) {
        dup2(in[0], STDIN_FILENO);
        if (how.keep_output) {
            dup2(out[1], STDOUT_FILENO);
        } else {
            int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
        }
        dup2(err[1], STDERR_FILENO);
        // The game starts with the signal set-up a shell would give it.
        signal(SIGPIPE, SIG_DFL);
        for (int sig : ignored) signal(sig, SIG_IGN);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(126);
        if (file_size_limit >= 0) {
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = static_cast<rlim_t>(file_size_limit);
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        for (int fd : closed) close(fd);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    in_ = in[1];
    out_ = out[0];
    err_ = err[0];
    set_flag(in_, F_GETFL, F_SETFL, O_NONBLOCK);
    set_flag(out_, F_GETFL, F_SETFL, O_NONBLOCK);
    set_flag(err_, F_GETFL, F_SETFL, O_NONBLOCK);
    if (pid_ < 0) ended_ = true;
}

game_process::~game_process() {
    if (!ended_) {
        ::kill(pid_, SIGKILL);
        reap(true);
    }
    for (int fd : {in_, out_, err_}) {
        if (fd >= 0) close(fd);
    }
}

void game_process::send(std::string_view bytes) {
    pending_ += bytes;
}

void game_process::close_input() {
    close_when_sent_ = true;
    write_input();
}

void game_process::write_input() {
    while (in_ >= 0 && !pending_.empty()) {
        ssize_t n = write(in_, pending_.data(), pending_.size());
        if (n > 0) {
            pending_.erase(0, static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            return;
        } else {  // the game closed its input: the rest is never read
            pending_.clear();
        }
    }
    if (in_ >= 0 && pending_.empty() && close_when_sent_) {
        close(in_);
        in_ = -1;
    }
}

// Reads what is there; false (and fd closed) at end of file.
bool game_process::drain(int& fd, std::string& into) {
    char buf[65536];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n > 0) {
            into.append(buf, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return true;
        close(fd);
        fd = -1;
        return false;
    }
}

void game_process::pump(int timeout_ms) {
    pollfd fds[3];
    nfds_t count = 0;
    if (in_ >= 0 && !pending_.empty()) fds[count++] = {in_, POLLOUT, 0};
    for (int fd : {out_, err_}) {
        if (fd >= 0) fds[count++] = {fd, POLLIN, 0};
    }
    // With no pipe left to wake it, the wait is only for the process to end
    // (its pipes close a moment before it can be reaped): look again soon.
    poll(fds, count, count == 0 ? std::min(timeout_ms, 1) : timeout_ms);
    write_input();
    if (out_ >= 0) drain(out_, result_.out);
    if (err_ >= 0) drain(err_, result_.err);
}

void game_process::reap(bool block) {
    int status = 0;
    rusage resources{};
    pid_t r;
    do {
        r = wait4(pid_, &status, block ? 0 : WNOHANG, &resources);
    } while (r < 0 && errno == EINTR);
    if (r != pid_) return;
    ended_ = true;
    result_.peak_rss_kb = resources.ru_maxrss;
    if (WIFEXITED(status)) result_.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result_.signal = WTERMSIG(status);
}

bool game_process::run_until(clock::time_point deadline) {
    while (!ended_) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now());
        if (left.count() <= 0) return false;
        pump(static_cast<int>(std::min<long long>(left.count(), 20)));
        reap(false);
    }
    // What the game wrote before it ended is still in the pipes.
    if (out_ >= 0) drain(out_, result_.out);
    if (err_ >= 0) drain(err_, result_.err);
    return true;
}

bool game_process::run_until_shown(std::string_view text, clock::time_point deadline) {
    while (result_.out.find(text) == std::string::npos) {
        if (ended_ || clock::now() >= deadline) return false;
        run_until(std::min(deadline, clock::now() + std::chrono::milliseconds(20)));
    }
    return true;
}

void game_process::kill(int sig) {
    if (!ended_) ::kill(pid_, sig);
}

outcome run_game(const launch& how, std::string_view input, std::chrono::milliseconds limit) {
    game_process game(how);
    game.send(input);
    game.close_input();
    if (!game.run_until(clock::now() + limit)) {
        game.kill(SIGKILL);
        game.run_until(clock::now() + limit);
        outcome hung = game.result();
        hung.hung = true;
        return hung;
    }
    return game.result();
}

temp_folder::temp_folder() {
    std::string pattern = (fs::temp_directory_path() / "mzq-faults-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
}

temp_folder::~temp_folder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void write_file(const fs::path& p, std::string_view bytes) {
    std::ofstream(p, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace mzq::faults
