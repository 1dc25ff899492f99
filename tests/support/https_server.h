// A local HTTPS news host for the news tests (POSIX): openssl s_server -WWW
// serving a folder on a free port of 127.0.0.1, with a self-signed
// certificate for that address made at test time. With -HTTP instead, each
// file holds a whole reply, status line and headers included, so that a
// test can send any status (a redirect, an error, a false length).
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace mzq::test_support {

// Runs a program to its end with its output on /dev/null; its exit status,
// or -1 if it could not run.
inline int run_quietly(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_RDWR);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A self-signed certificate for 127.0.0.1 and its key; false if openssl failed.
inline bool make_certificate(const std::filesystem::path& cert, const std::filesystem::path& key) {
    return run_quietly({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                        "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2", "-subj",
                        "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                        key.string(), "-out", cert.string()}) == 0;
}

class https_server {
  public:
    // raw_replies: each file is the whole reply (openssl s_server -HTTP).
    https_server(const std::filesystem::path& docroot, const std::filesystem::path& cert,
                 const std::filesystem::path& key, bool raw_replies = false) {
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            int null = open("/dev/null", O_RDWR);
            dup2(null, STDIN_FILENO);
            dup2(out[1], STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            close(out[0]);
            if (chdir(docroot.c_str()) == 0) {
                execlp("openssl", "openssl", "s_server", raw_replies ? "-HTTP" : "-WWW", "-accept",
                       "127.0.0.1:0", "-cert", cert.c_str(), "-key", key.c_str(),
                       static_cast<char*>(nullptr));
            }
            _exit(127);
        }
        close(out[1]);
        // Kept open: the server's later log lines must not meet a closed pipe.
        log_ = out[0];
        fcntl(log_, F_SETFD, FD_CLOEXEC);
        port_ = wait_for_accept();
    }
    ~https_server() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (log_ >= 0) close(log_);
    }
    https_server(const https_server&) = delete;
    https_server& operator=(const https_server&) = delete;

    // 0 if the server did not come up.
    int port() const { return port_; }
    std::string url() const { return "https://127.0.0.1:" + std::to_string(port_); }

  private:
    // The server prints "ACCEPT 127.0.0.1:PORT" once it listens.
    int wait_for_accept() {
        std::string text;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{log_, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            char buf[256];
            ssize_t n = ::read(log_, buf, sizeof buf);
            if (n <= 0) return 0;
            text.append(buf, static_cast<std::size_t>(n));
            auto at = text.find("ACCEPT 127.0.0.1:");
            if (at != std::string::npos && text.find('\n', at) != std::string::npos) {
                return std::atoi(text.c_str() + at + 17);
            }
        }
        return 0;
    }

    pid_t pid_ = -1;
    int log_ = -1;
    int port_ = 0;
};

}  // namespace mzq::test_support
