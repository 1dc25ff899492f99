// A program on a pseudo-terminal of its own, for the end-to-end tests and
// the pty benchmark: started in a session of its own with the terminal as
// its controlling terminal and standard streams, default signal handling, a
// clean locale and terminal name, and no descriptor of the caller's; then fed
// bytes, read as its output arrives, resized, hung up and reaped. What plays
// the terminal (libvterm, the kitty protocol, timing) is the caller's.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace mzq::pty {

struct launch {
    std::vector<std::string> argv;  // argv[0]: a path, or a name to find on PATH
    int rows = 24;
    int cols = 80;
    std::string dir;               // the working folder; empty: the caller's
    std::vector<std::string> env;  // extra "NAME=value" settings
    bool capture_stderr = false;   // stderr to a pipe (stderr_text()) instead of the terminal
    bool close_stdin = false;      // the program starts with standard input closed
};

// How the program ended.
struct exit_status {
    bool ended = false;  // false: still running
    int code = -1;       // exit code when it exited
    int signal = 0;      // the signal that killed it, else 0
    std::string str() const;
};

class process {
  public:
    // Starts the program; throws std::runtime_error when that fails.
    explicit process(const launch& how);
    // Kills the program (SIGKILL) if it still runs, and reaps it.
    ~process();
    process(const process&) = delete;
    process& operator=(const process&) = delete;

    pid_t pid() const { return pid_; }
    // When the program was started, just before the fork (steady clock).
    std::chrono::steady_clock::time_point started() const { return started_; }

    // Writes all of bytes to the terminal, as typed.
    void send(std::string_view bytes);
    // Appends to out what the program writes within timeout; returns the
    // bytes read, 0 when nothing came (or the terminal was hung up).
    std::size_t read(std::string& out, std::chrono::milliseconds timeout);

    // Whether the program has ended, without waiting; the status then holds
    // how.
    bool reap();
    // Whether the program has stopped (SIGSTOP and the like), without
    // waiting; also reaps it if it has ended instead.
    bool stopped();
    const exit_status& status() const { return status_; }
    void kill(int sig);

    // Changes the window size; the program gets SIGWINCH.
    void resize(int rows, int cols);
    // Hangs the terminal up: the program gets SIGHUP and its reads fail.
    void hang_up();
    bool hung_up() const { return master_ < 0; }

    // The terminal's modes before the program started, and now. The slave
    // side stays open here, so they can be read after the program has gone.
    const termios& modes_before() const { return before_; }
    termios modes_now() const;
    // What the program wrote to stderr so far (capture_stderr).
    std::string stderr_text();

  private:
    int master_ = -1;
    int slave_ = -1;
    int err_pipe_ = -1;
    pid_t pid_ = -1;
    std::chrono::steady_clock::time_point started_;
    exit_status status_;
    termios before_{};
    std::string err_text_;
};

// Bytes made visible for messages: ESC as \e, other control bytes as \xNN.
std::string escaped(std::string_view bytes);

}  // namespace mzq::pty
