// The real mzq binary as a child process: its standard input, output and
// error are pipes (so input is a script, as when the game is piped to), its
// working folder and environment are set per run, and every wait is bounded
// so that a hung game fails its test instead of stalling the suite.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mzq::faults {

namespace fs = std::filesystem;
using clock = std::chrono::steady_clock;

// How long any run may take before it counts as hung. Generous, since builds
// beside the tests can slow a run many times over: it guards against a spin
// or a block, it does not measure speed.
constexpr std::chrono::seconds hang_guard{15};

// What a run is started with.
struct launch {
    fs::path program = MZQ_BINARY;  // the game's binary (a copy for an installed game)
    std::vector<std::string> args;  // after the program name
    fs::path dir;                   // working folder; empty keeps the test's own
    // Environment changes: a variable set to a value. MZQ_NEWS_HOST is always
    // removed from the inherited environment first, so only a test sets it.
    std::vector<std::pair<std::string, std::string>> env;
    std::vector<std::string> unset;  // variables removed from the environment
    bool keep_output = true;         // false sends standard output to /dev/null
    // Signals the game inherits as ignored, as from a background job or a
    // launcher that ignores them.
    std::vector<int> ignored;
    // Standard streams (0-2) the game starts with closed, as "mzq <&-".
    std::vector<int> closed;
    // The largest file the game may write, in bytes ("ulimit -f"); -1: no limit.
    long long file_size_limit = -1;
};

// How a run ended.
struct outcome {
    bool hung = false;     // still running at the deadline (then killed)
    int status = -1;       // exit status when it exited
    int signal = 0;        // the signal that ended it, if one did
    long peak_rss_kb = 0;  // the most memory it held at once
    std::string out, err;

    bool exited_with(int code) const { return !hung && signal == 0 && status == code; }
};

class game_process {
  public:
    explicit game_process(const launch& how);
    ~game_process();  // kills and reaps a process that is still running
    game_process(const game_process&) = delete;
    game_process& operator=(const game_process&) = delete;

    // Queues bytes for the game's standard input.
    void send(std::string_view bytes);
    // Closes standard input once everything queued has been written.
    void close_input();
    // Moves input and output until the process ends or the deadline passes;
    // true if it ended.
    bool run_until(clock::time_point deadline);
    // Moves input and output until standard output shows text; false if the
    // process ended or the deadline passed first.
    bool run_until_shown(std::string_view text, clock::time_point deadline);
    void kill(int sig);

    pid_t pid() const { return pid_; }
    const outcome& result() const { return result_; }

  private:
    void pump(int timeout_ms);
    void write_input();
    bool drain(int& fd, std::string& into);
    void reap(bool block);

    pid_t pid_ = -1;
    int in_ = -1, out_ = -1, err_ = -1;
    std::string pending_;
    bool close_when_sent_ = false;
    bool ended_ = false;
    outcome result_;
};

// Runs mzq with this input (its standard input closes after it) and waits up
// to the limit; a run still going then is killed and counts as hung.
outcome run_game(const launch& how, std::string_view input,
                 std::chrono::milliseconds limit = hang_guard);

// A fresh, empty folder for one test, removed with it.
class temp_folder {
  public:
    temp_folder();
    ~temp_folder();
    temp_folder(const temp_folder&) = delete;
    temp_folder& operator=(const temp_folder&) = delete;
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

std::string read_file(const fs::path& p);
void write_file(const fs::path& p, std::string_view bytes);

}  // namespace mzq::faults
