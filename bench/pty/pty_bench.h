// What the parts of pty_bench share: the settings, the programs under test
// and how to start them on a pty session, the figures' statistics and the
// table every part adds its rows to.
//
// A part is a function that measures and adds rows; main() runs the parts
// asked for with --parts, in the order of its list. To add one, write it in
// a file of its own, declare it at the end of this header and name it in
// main's list.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "support/pty_session.h"

namespace bench {

using nanos = long long;
using mzq::pty::session;

// ------------------------------------------------------------- settings

struct settings {
    int moves = 200;             // timed single-step moves per level and program
    int traced_moves = 40;       // moves in the strace pass
    int idle_seconds = 10;       // the idle window at a menu
    int startups = 60;           // start-up samples per program
    int slow_write_ms = 20;      // the slow terminal of the pacing check
    int rounds = 7;              // rounds of the CPU part, the programs taking turns
    int keys = 12;               // keys per program and round in the CPU part
    int pause_ms = 100;          // the pause between keys at human pace
    std::string levels = "1,5";  // the levels whose moves are measured
    bool realtime = true;        // run everything under SCHED_FIFO where allowed
    int cpu = 0;                 // the CPU that everything runs on; -1: any
    std::string parts = "moves,cpu,instructions,idle,startup,pacing";  // what to measure
    std::string game = MZQ_BIN;                                        // the game binary
};
extern settings config;

// Stops the run with an error.
[[noreturn]] void fail(const std::string& what);
// Monotonic time (the clock the pty session stamps its reads with).
nanos now_ns();
nanos ns_of(mzq::pty::steady::time_point t);

// ------------------------------------------------------------- programs

// A terminal window's size.
struct window {
    int rows, cols;
};
constexpr window small_window{24, 80}, large_window{60, 200};
constexpr const char* login_text = "离线登录";

struct level_run {
    int level;                  // 1 to 5
    int rows, cols;             // the level's grid, for the references' frame
    window win = small_window;  // the terminal's
};

// A program under test and how to start it.
struct program {
    const char* name;
    bool game;
    const char* binary;   // the references'; the game's is config.game
    bool replay = false;  // the same-bytes floor: plays the game's records

    // How to start it for a level (the window, the grid, the records); the
    // game works in its session's folder, seeded with the shipped assets.
    mzq::pty::options launch(const level_run& lv, bool instant) const;
};
extern const program the_game, the_same_bytes, the_floor, the_naive;

// The same program run under a tool ("strace", "-o", ...): the tool is the
// program, the program's command line its arguments.
mzq::pty::options under(std::vector<std::string> tool, mzq::pty::options o);
// A terminal that answers no query (the game's keyboard query unanswered).
mzq::pty::options mute(mzq::pty::options o);

// The folder that holds this run's records and traces; removed at exit.
const std::string& run_folder();
// The same-bytes floor's records for a level and window (made once per
// run): the game's first maze frame and what it sent for each of 20 moves
// (an even number, so that the replay's round starts again with D), from
// one run of the game. Returns the file's path.
std::string records_of(const level_run& lv);
// The save code that opens level n with the levels before it cleared.
std::string code_for_level(int n);
// One single-step move: D and A in turn, between two free cells.
char move_key(int i);
// The levels asked for, in the order asked.
std::vector<level_run> levels_wanted();

// ------------------------------------------------------------- sessions

// Reads until text shows at or after from; returns the offset just past
// it. Fails loudly after timeout_s.
std::size_t must_see(session& s, std::string_view text, std::size_t from, double timeout_s = 10);
// Reads until the program has written something after from and waits for
// input again (asleep in a poll or a read of its terminal): what it drew in
// answer to a key is all there. Returns the end of the output. A program
// run under a tool is the last one the tool started. Fails loudly after
// timeout_s.
std::size_t settled(session& s, std::size_t from, double timeout_s = 10);
// The same once text has shown at or after from: the program has written
// it and waits for input again.
std::size_t settled_after(session& s, std::string_view text, std::size_t from,
                          double timeout_s = 10);
// Logs in and waits for the first settled screen after it: the game's main
// menu, or a reference's first maze frame.
void log_in(session& s, const program& p, const std::string& code);
// From the game's main menu into level n and past its story: waits for the
// first maze frame; returns the offset where the game's output for it began.
std::size_t enter_level(session& s, int n);
// Starts a program at its first maze frame of the level.
void start_at_maze(session& s, const program& p, const level_run& lv);
// Hangs up the terminal and waits for the program to end (it is killed if
// it lingers past timeout_s), so that a tool running it writes its report.
void finish(session& s, double timeout_s = 3);

// ------------------------------------------------------------- figures

struct stats {
    double mean = 0, median = 0, p99 = 0, max = 0;
};
stats stats_of(std::vector<double> v);
double median_of(std::vector<double> v);

// A figure over the rounds: the median of the rounds' figures and their
// range. From five rounds on, the lowest and the highest round are left out
// of the range: one round that a stray interrupt or another process's
// wake-up met would otherwise decide it.
struct spread {
    double median = 0, low = 0, high = 0;
};
spread spread_of(std::vector<double> v);
// Do two spreads overlap? Then the difference between them is within the
// noise of the rounds.
bool overlap(const spread& a, const spread& b);

// CPU time (ns, from schedstat) and context switches of a process so far.
struct cpu_use {
    long long cpu_ns = 0, switches = 0;
};
cpu_use cpu_of(pid_t pid);

std::string window_name(const window& w);

// ------------------------------------------------------------- the table

std::string fmt(const char* format, double v);
std::string spread_cell(const spread& s, const char* format = "%.1f");
// A row: the figure, one cell per program (mzq, same bytes, floor, naive),
// the goal and the verdict.
void row(const std::string& figure, const std::string& game, const std::string& same,
         const std::string& floor, const std::string& naive, const std::string& goal,
         const char* verdict);
const char* met(bool ok);
// A verdict on "at most goal" that only speaks where the whole spread of the
// rounds lies on one side of the goal.
const char* at_most(const spread& s, double goal);
// The rows added so far, in order.
const std::vector<std::string>& table();

// ------------------------------------------------------------- the parts

void moves_part();         // write calls, bytes, escapes per move; peak RSS
void cpu_part();           // CPU per key and key-to-frame latency, over rounds
void instructions_part();  // the game's instructions per move (callgrind)
void idle_part();          // CPU while waiting for a key and for a line
void startup_part();       // start-up to the login prompt, and to the menu
void pacing_part();        // the typewriter's and the briefing's timing

}  // namespace bench
