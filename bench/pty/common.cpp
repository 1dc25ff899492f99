// What the parts of pty_bench share; see pty_bench.h.
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "pty_bench.h"
#include "save/save_code.h"

namespace bench {

namespace fs = std::filesystem;

// The run's settings, shared by every part: launch takes the game's path from it, levels_wanted
// its level list, and the parts their key counts, pauses and rounds.
settings config;

// Never returns, so callers such as must_see need no value after calling it; the whole benchmark
// stops with status 1.
[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "pty_bench: %s\n", what.c_str());
    std::exit(1);
}

// Nanoseconds since the steady clock's epoch; only the difference of two such values means
// anything.
nanos ns_of(mzq::pty::steady::time_point t) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

nanos now_ns() {
    return ns_of(mzq::pty::steady::now());
}

// ---------------------------------------------------------------- programs

const program the_game{"mzq", true, nullptr};
// Runs the replay binary on the game's recorded bytes (launch passes records_of's file), so it
// writes what the game wrote and nothing more.
const program the_same_bytes{"same bytes", false, REPLAY_BIN, true};
const program the_floor{"floor", false, FLOOR_BIN};
const program the_naive{"naive", false, NAIVE_BIN};

// Made once per process and named by the pid; a leftover folder of the same name is emptied first.
const std::string& run_folder() {
    // On the heap, so that it outlives the static objects at exit.
    static const std::string* dir = [] {
        auto* d = new std::string(
            (fs::temp_directory_path() / ("mzq-bench-" + std::to_string(::getpid()))).string());
        fs::remove_all(*d);
        fs::create_directories(*d);
        // The atexit handler calls run_folder() again, which is why the string is never destroyed.
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(run_folder(), ec);
        });
        return d;
    }();
    return *dir;
}

// Records the game's output once per level and window, and later calls reuse the file. There are
// 21 frames: the maze as entered, then one after each of 20 keys. Each frame is written as its
// byte count on a line, followed by those bytes.
std::string records_of(const level_run& lv) {
    fs::path file =
        fs::path(run_folder()) / ("keys-" + std::to_string(lv.level) + "-" + window_name(lv.win));
    if (fs::exists(file)) return file.string();
    session s(the_game.launch(lv, true));
    log_in(s, the_game, code_for_level(lv.level));
    std::size_t from = enter_level(s, lv.level);
    std::ofstream out(file, std::ios::binary);
    for (int i = 0; i <= 20; ++i) {
        if (i > 0) s.send(std::string(1, move_key(i - 1)));
        // Frame 0 needs no wait, because enter_level has already let the maze frame settle.
        std::size_t to = i > 0 ? settled(s, from) : s.size();
        out << to - from << '\n';
        out.write(s.output().data() + from, static_cast<std::streamsize>(to - from));
        from = to;
    }
    if (!out.flush()) fail("cannot write " + file.string());
    return file.string();
}

// The references get the grid's size (lv.rows, lv.cols), while the terminal gets the window's size
// (lv.win). The game instead gets "-C ." and the asset files to seed.
mzq::pty::options program::launch(const level_run& lv, bool instant) const {
    mzq::pty::options o;
    o.rows = lv.win.rows;
    o.cols = lv.win.cols;
    if (replay) {
        o.program = binary;
        o.args = {records_of(lv)};
    } else if (!game) {
        o.program = binary;
        o.args = {std::to_string(lv.rows), std::to_string(lv.cols)};
    } else {
        o.program = config.game;
        o.args = {"-C", "."};
        if (instant) o.args.push_back("--instant");
        o.seed = {fs::path(MZQ_ASSETS) / "file", fs::path(MZQ_ASSETS) / "strings"};
    }
    return o;
}

// Puts a tool in front of the command: tool {"strace","-f"} with program P and args {x} becomes
// program "strace" with args {"-f", P, x}.
mzq::pty::options under(std::vector<std::string> tool, mzq::pty::options o) {
    tool.push_back(o.program);
    tool.insert(tool.end(), o.args.begin(), o.args.end());
    o.program = tool.front();
    o.args.assign(tool.begin() + 1, tool.end());
    return o;
}

mzq::pty::options mute(mzq::pty::options o) {
    o.kind = mzq::pty::terminal_kind::mute;
    return o;
}

// A save code for level n (stored as n - 1) with both flag words zero, as the login screen takes
// it.
std::string code_for_level(int n) {
    const std::int32_t no_flags[2] = {0, 0};
    return mzq::out(0, n - 1, no_flags);
}

// Even keys step right and odd keys step left, so the player walks back and forth and stays inside
// the maze.
char move_key(int i) {
    return i % 2 == 0 ? 'd' : 'a';
}

// Characters of config.levels outside '1' to '5' are skipped, and repeats are kept. For example,
// "35" gives level 3 on a 12×12 grid, then level 5 on a 10×30 grid.
std::vector<level_run> levels_wanted() {
    // Each level's grid size, for the references' frames.
    static const level_run grids[] = {
        {1, 10, 10}, {2, 12, 12}, {3, 12, 12}, {4, 15, 15}, {5, 10, 30}};
    std::vector<level_run> levels;
    for (char ch : config.levels) {
        if (ch >= '1' && ch <= '5') levels.push_back(grids[ch - '1']);
    }
    return levels;
}

// ---------------------------------------------------------------- sessions

std::size_t must_see(session& s, std::string_view text, std::size_t from, double timeout_s) {
    // The timeout is cut to whole milliseconds.
    auto deadline = std::chrono::milliseconds(static_cast<long long>(timeout_s * 1000));
    std::size_t end = s.wait_output(text, from, deadline);
    if (end != std::string::npos) return end;
    // Shows at most the last 120 bytes, and none from before from; the test guards the unsigned
    // subtraction when fewer than 120 bytes have come.
    std::size_t tail = std::max(from, s.size() > 120 ? s.size() - 120 : 0);
    fail("no \"" + mzq::pty::escaped(text) + "\" within " + std::to_string(timeout_s) +
         " s; last output: " + mzq::pty::escaped(s.output().substr(std::min(tail, s.size()))));
}

void log_in(session& s, const program& p, const std::string& code) {
    std::size_t at = must_see(s, login_text, 0);
    s.send(code + " 0\r");
    // The game and the references show different first screens after login, so each is waited on
    // by its own text.
    settled_after(s, p.game ? "当前版本" : "墙", at);
}

// Sends the menu choice, then the level's key (level 1 is '4', level 5 is '8'), then a space past
// the story. Returns where the maze frame begins, which records_of takes as the start of frame 0.
std::size_t enter_level(session& s, int n) {
    std::size_t at = s.size();
    s.send("1");
    settled_after(s, "开始冒险吧", at);
    at = s.size();
    s.send(std::string(1, static_cast<char>('0' + n + 3)));
    settled_after(s, "按任意键继续游戏", at);  // the level's story, typed
    std::size_t frame = s.size();
    s.send(" ");
    settled_after(s, "墙", frame);
    return frame;
}

namespace {

// The process a session runs, or the last one it started when a tool runs
// the program (strace forks it, valgrind runs it in its own process).
pid_t program_pid(pid_t pid) {
    // Follows the last listed child down until a process has none; an unreadable file also leaves
    // last at 0 and ends the walk.
    for (;;) {
        std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) +
                               "/children");
        pid_t child = 0, last = 0;
        while (children >> child) last = child;
        if (last == 0) return pid;
        pid = last;
    }
}

// Whether the process is asleep in a wait for input: poll, select or a read.
bool waits_for_input(pid_t pid) {
    static constexpr long waits[] = {
#ifdef SYS_poll
        SYS_poll,
#endif
#ifdef SYS_select
        SYS_select,
#endif
        SYS_ppoll, SYS_pselect6, SYS_read};
    // The file starts with the number of the system call the process is blocked in.
    std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
    long call = -1;
    in >> call;  // "running" reads as no number
    return std::find(std::begin(waits), std::end(waits), call) != std::end(waits);
}

}  // namespace

// Output counts as settled once it has grown past from and the program sleeps in an input wait.
// The program's pid is looked up once, before the wait.
std::size_t settled(session& s, std::size_t from, double timeout_s) {
    const pid_t program = program_pid(s.pid());
    auto deadline = std::chrono::milliseconds(static_cast<long long>(timeout_s * 1000));
    if (s.wait_until([&] { return s.size() > from && waits_for_input(program); }, deadline) !=
        session::wait_end::matched) {
        fail("no settled output within " + std::to_string(timeout_s) +
             " s; last output: " + mzq::pty::escaped(s.output().substr(std::min(from, s.size()))));
    }
    s.pump();  // what it wrote before it began to wait
    return s.size();
}

std::size_t settled_after(session& s, std::string_view text, std::size_t from, double timeout_s) {
    // The match's end minus the text's length is where the text begins, so the match itself is the
    // growth that settled asks for.
    return settled(s, must_see(s, text, from, timeout_s) - text.size(), timeout_s);
}

void start_at_maze(session& s, const program& p, const level_run& lv) {
    log_in(s, p, code_for_level(lv.level));
    // The references draw the maze right after login; only the game has a menu and a story to go
    // through.
    if (p.game) enter_level(s, lv.level);
}

void finish(session& s, double timeout_s) {
    s.close_master();
    // The result of the exit wait is not checked.
    s.wait_exit(std::chrono::milliseconds(static_cast<long long>(timeout_s * 1000)));
}

// ---------------------------------------------------------------- figures

stats stats_of(std::vector<double> v) {
    stats s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    for (double x : v) s.mean += x;
    s.mean /= static_cast<double>(v.size());
    s.median = v[v.size() / 2];
    s.p99 = v[std::min(v.size() - 1, (v.size() * 99) / 100)];
    s.max = v.back();
    return s;
}

double median_of(std::vector<double> v) {
    return stats_of(std::move(v)).median;
}

// From five values on, one extreme is dropped at each end: {1,2,3,4,9} gives median 3, low 2 and
// high 4.
spread spread_of(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    std::size_t trim = v.size() >= 5 ? 1 : 0;
    return {v[v.size() / 2], v[trim], v[v.size() - 1 - trim]};
}

// The two closed ranges share at least one point.
bool overlap(const spread& a, const spread& b) {
    return a.low <= b.high && b.low <= a.high;
}

// Takes the first schedstat field as nanoseconds on the CPU, and counts both kinds of context
// switch together; any file that cannot be read leaves its figure at its default.
cpu_use cpu_of(pid_t pid) {
    cpu_use u;
    std::ifstream sched("/proc/" + std::to_string(pid) + "/schedstat");
    sched >> u.cpu_ns;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
            line.rfind("nonvoluntary_ctxt_switches:", 0) == 0) {
            u.switches += std::atoll(line.c_str() + line.find(':') + 1);
        }
    }
    return u;
}

std::string window_name(const window& w) {
    return std::to_string(w.rows) + "x" + std::to_string(w.cols);
}

// ---------------------------------------------------------------- the table

namespace {
// Filled by row() in the order the parts run, and handed out by table().
std::vector<std::string> rows;
}  // namespace

// Output longer than 63 characters is cut short.
std::string fmt(const char* format, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

std::string spread_cell(const spread& s, const char* format) {
    return fmt(format, s.median) + " (" + fmt(format, s.low) + "–" + fmt(format, s.high) + ")";
}

void row(const std::string& figure, const std::string& game, const std::string& same,
         const std::string& floor, const std::string& naive, const std::string& goal,
         const char* verdict) {
    rows.push_back("| " + figure + " | " + game + " | " + same + " | " + floor + " | " + naive +
                   " | " + goal + " | " + verdict + " |");
}

const char* met(bool ok) {
    return ok ? "met" : "**not met**";
}

// At or below the goal: met. Above the goal: not met. A spread that straddles the goal gets no
// verdict; for example, 1.1 to 1.3 against 1.25 gets none.
const char* at_most(const spread& s, double goal) {
    if (s.high <= goal) return "met";
    if (s.low > goal) return "**not met**";
    return "no verdict: the spread spans the goal";
}

const std::vector<std::string>& table() {
    return rows;
}

}  // namespace bench
