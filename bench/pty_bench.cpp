// pty_bench: the real game in a pseudo-terminal, measured beside three
// reference programs in the same run:
//   same bytes  the bytes the game sent for each key, recorded in one run of
//               the game and replayed in one write call per key: the
//               reference for time and CPU, since it sends what the game sends
//   floor       the same maze frame composed whole and sent in one write call
//   naive       a redraw that clears and writes every glyph with its own
//               colour escape in its own write call
// The floor and the naive redraw send other bytes than the game, so they are
// shown for bytes and write calls only, never in a verdict on time.
// For single-step moves on levels 1 and 5 it reports write calls and bytes
// per key (a second pass under strace counts the write calls) and the time
// from key to settled frame; then the CPU time per key against the same
// bytes, at human pace (a pause between keys) and back to back, in a 24x80
// and a 60x200 window, over several rounds with the programs taking turns,
// as the median and spread of the rounds; the game's instructions per key
// in both windows (callgrind, which load does not sway); then idle CPU at a
// menu, start-up time to the login prompt, peak RSS, and the typewriter's
// pacing of a real story. It prints a markdown table with each goal, and a verdict only where
// the spread of the rounds allows one.
//
// The harness plays a plain terminal: it answers the DA1 query (as every
// terminal does) and not the kitty one. A frame has settled when its end
// marker arrived: the game and the floor end every frame with the end of
// synchronized output, the naive redraw with a colour reset. Anything that
// does not behave (a frame that never settles, output while waiting, a
// move that draws no player) stops the run with an error.
//
// Options (each takes a value): --levels 1,5  --moves 200  --idle 10
// --startups 60  --rounds 7  --keys 12  --pause-ms 100
// --parts moves,cpu,instructions,idle,startup,pacing  --realtime 1  --cpu 0
// --game PATH (another build of the game).
#include <sched.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "chapter1/chapter1.h"
#include "platform/screen/screen.h"
#include "platform/scripted/scripted.h"
#include "save/save_code.h"
#include "shell/console.h"
#include "shell/state.h"
#include "support/pty_process.h"
#include "text/text.h"

namespace {

namespace fs = std::filesystem;
using nanos = long long;

// A terminal window's size.
struct window {
    int rows, cols;
};
constexpr window small_window{24, 80}, large_window{60, 200};
constexpr const char* sync_end = "\x1b[?2026l";
constexpr const char* naive_end = "\x1b[m";
constexpr const char* login_text = "离线登录";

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

settings set;

nanos now_ns() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<nanos>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "pty_bench: %s\n", what.c_str());
    std::exit(1);
}

// ---------------------------------------------------------------- the pty

// One program on its own pseudo-terminal (the e2e tests' pty layer), with
// the harness as the terminal. Every chunk of output is also fed to a
// terminal emulator (libvterm), as a terminal would parse it before showing
// it: each byte has the time it arrived and the time the emulator had taken
// it in.
class pty_session {
  public:
    pty_session(const std::vector<std::string>& argv, bool answer_queries,
                window win = small_window)
        : answer_(answer_queries), vt_(vterm_new(win.rows, win.cols), vterm_free) {
        vterm_set_utf8(vt_.get(), 1);
        vterm_screen_reset(vterm_obtain_screen(vt_.get()), 1);
        mzq::pty::launch how;
        how.argv = argv;
        how.rows = win.rows;
        how.cols = win.cols;
        try {
            proc_ = std::make_unique<mzq::pty::process>(how);
        } catch (const std::exception& e) {
            fail(e.what());
        }
        started_ = std::chrono::duration_cast<std::chrono::nanoseconds>(
                       proc_->started().time_since_epoch())
                       .count();
    }
    ~pty_session() {
        if (proc_) finish();
    }
    pty_session(const pty_session&) = delete;
    pty_session& operator=(const pty_session&) = delete;

    pid_t pid() const { return proc_->pid(); }
    nanos started() const { return started_; }
    const std::string& output() const { return out_; }
    std::size_t size() const { return out_.size(); }

    void send(std::string_view bytes) { proc_->send(bytes); }

    // Reads until text shows at or after from; returns the offset just past
    // it. Fails loudly after timeout_s.
    std::size_t wait_for(std::string_view text, std::size_t from, double timeout_s = 10) {
        nanos deadline = now_ns() + static_cast<nanos>(timeout_s * 1e9);
        for (;;) {
            std::size_t at = out_.find(text, from);
            if (at != std::string::npos) return at + text.size();
            nanos left = deadline - now_ns();
            if (left <= 0 || !read_once(static_cast<int>(left / 1000000) + 1)) {
                fail("no \"" + mzq::pty::escaped(text) + "\" within " + std::to_string(timeout_s) +
                     " s; last output: " + mzq::pty::escaped(tail(from)));
            }
        }
    }

    // Reads whatever arrives in the next ms milliseconds.
    void drain(int ms) {
        nanos deadline = now_ns() + static_cast<nanos>(ms) * 1000000;
        for (nanos left; (left = deadline - now_ns()) > 0;) {
            read_once(static_cast<int>(left / 1000000) + 1);
        }
    }

    // When the byte at offset arrived.
    nanos arrival(std::size_t offset) const { return chunk_of(offset).arrived; }
    // When the terminal emulator had taken in the byte at offset.
    nanos shown(std::size_t offset) const { return chunk_of(offset).shown; }

    // Hangs up the terminal and reaps the program (killed if it lingers
    // past timeout_s).
    void finish(double timeout_s = 3) {
        proc_->hang_up();
        nanos deadline = now_ns() + static_cast<nanos>(timeout_s * 1e9);
        while (!proc_->reap() && now_ns() < deadline) ::usleep(1000);
        proc_.reset();
    }

  private:
    // Waits up to timeout_ms for output and appends it; answers DA1.
    bool read_once(int timeout_ms) {
        std::size_t got = proc_->read(out_, std::chrono::milliseconds(timeout_ms));
        if (got == 0) return false;
        nanos arrived = now_ns();
        vterm_input_write(vt_.get(), out_.data() + out_.size() - got, got);
        vterm_screen_flush_damage(vterm_obtain_screen(vt_.get()));
        char replies[256];  // the emulator's own answers: this harness sends its own
        while (vterm_output_read(vt_.get(), replies, sizeof replies) > 0) {
        }
        chunks_.push_back({out_.size(), arrived, now_ns()});
        if (answer_) answer_queries();
        return true;
    }

    struct chunk {
        std::size_t end;  // the offset just past it
        nanos arrived, shown;
    };

    const chunk& chunk_of(std::size_t offset) const {
        auto it = std::upper_bound(chunks_.begin(), chunks_.end(), offset,
                                   [](std::size_t off, const chunk& c) { return off < c.end; });
        if (it == chunks_.end()) fail("no arrival time for an offset");
        return *it;
    }

    void answer_queries() {
        for (std::size_t at; (at = out_.find("\x1b[c", scanned_)) != std::string::npos;) {
            send("\x1b[?62;22c");
            scanned_ = at + 3;
        }
        if (out_.size() > scanned_ + 2) scanned_ = out_.size() - 2;
    }

    std::string tail(std::size_t from) const {
        std::size_t start = std::max(from, out_.size() > 120 ? out_.size() - 120 : 0);
        return out_.substr(std::min(start, out_.size()));
    }

    std::unique_ptr<mzq::pty::process> proc_;
    bool answer_;
    nanos started_ = 0;
    std::string out_;
    std::size_t scanned_ = 0;
    std::unique_ptr<VTerm, void (*)(VTerm*)> vt_;
    std::vector<chunk> chunks_;
};

// ---------------------------------------------------------------- programs

// The folder that holds every working folder of this run; removed at exit
// (kept on the heap, so that it outlives the static objects at exit).
const fs::path& run_folder() {
    static const fs::path* dir = [] {
        auto* d =
            new fs::path(fs::temp_directory_path() / ("mzq-bench-" + std::to_string(::getpid())));
        fs::remove_all(*d);
        fs::create_directories(*d);
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(run_folder(), ec);
        });
        return d;
    }();
    return *dir;
}

// A fresh working folder for the game, seeded from the shipped assets.
std::string fresh_game_dir() {
    static int n = 0;
    fs::path dir = run_folder() / std::to_string(n++);
    fs::create_directories(dir);
    fs::copy(MZQ_ASSETS, dir, fs::copy_options::recursive);
    return dir.string();
}

struct level_run {
    int level;                  // 1 to 5
    int rows, cols;             // the level's grid, for the references' frame
    window win = small_window;  // the terminal's
};

std::string records_of(const level_run& lv);

// A program under test: how to start it and what ends its frames.
struct program {
    const char* name;
    bool game;
    const char* binary;     // the references'; the game's is set.game
    const char* frame_end;  // the bytes that end each of its frames
    bool replay = false;    // the same-bytes floor: plays the game's records

    std::vector<std::string> argv(const level_run& lv, bool instant) const {
        if (replay) return {binary, records_of(lv)};
        if (!game) return {binary, std::to_string(lv.rows), std::to_string(lv.cols)};
        std::vector<std::string> a = {set.game, "-C", fresh_game_dir()};
        if (instant) a.push_back("--instant");
        return a;
    }
};

const program the_game{"mzq", true, nullptr, sync_end};
const program the_same_bytes{"same bytes", false, REPLAY_BIN, sync_end, true};
const program the_floor{"floor", false, FLOOR_BIN, sync_end};
const program the_naive{"naive", false, NAIVE_BIN, naive_end};

// The save code that opens level n with the levels before it cleared.
std::string code_for_level(int n) {
    const std::int32_t no_flags[2] = {0, 0};
    return mzq::out(0, n - 1, no_flags);
}

// Logs in and waits for the first settled screen after it: the game's main
// menu, or a reference's first maze frame.
void log_in(pty_session& s, const program& p, const std::string& code) {
    std::size_t at = s.wait_for(login_text, 0);
    s.send(code + " 0\r");
    if (p.game) at = s.wait_for("当前版本", at);
    s.wait_for(p.frame_end, at);
}

// From the game's main menu into level n and past its story: waits for the
// first maze frame; returns the offset where the game's output for it began.
std::size_t enter_level(pty_session& s, int n) {
    std::size_t at = s.size();
    s.send("1");
    at = s.wait_for("开始冒险吧", at);
    at = s.wait_for(sync_end, at);
    s.send(std::string(1, static_cast<char>('0' + n + 3)));
    at = s.wait_for("按任意键继续游戏", at);  // the level's story, typed
    at = s.wait_for(sync_end, at);
    std::size_t frame = s.size();
    s.send(" ");
    s.wait_for(sync_end, s.wait_for("墙", frame));
    return frame;
}

// Starts a program at its first maze frame of the level.
void start_at_maze(pty_session& s, const program& p, const level_run& lv) {
    log_in(s, p, code_for_level(lv.level));
    if (p.game) enter_level(s, lv.level);
}

// One single-step move: D and A in turn, between two free cells.
char move_key(int i) {
    return i % 2 == 0 ? 'd' : 'a';
}

// The same-bytes floor's records for a level and window: the game's first
// maze frame and what it sent for each of 20 moves (an even number, so that
// the replay's round starts again with D), from one run of the game.
std::string records_of(const level_run& lv) {
    fs::path file =
        run_folder() / ("keys-" + std::to_string(lv.level) + "-" + std::to_string(lv.win.rows) +
                        "x" + std::to_string(lv.win.cols));
    if (fs::exists(file)) return file.string();
    pty_session s(the_game.argv(lv, true), true, lv.win);
    log_in(s, the_game, code_for_level(lv.level));
    std::size_t from = enter_level(s, lv.level);
    std::ofstream out(file, std::ios::binary);
    for (int i = 0; i <= 20; ++i) {
        if (i > 0) s.send(std::string(1, move_key(i - 1)));
        std::size_t to = s.wait_for(sync_end, from);
        out << to - from << '\n';
        out.write(s.output().data() + from, static_cast<std::streamsize>(to - from));
        from = to;
    }
    if (!out.flush()) fail("cannot write " + file.string());
    return file.string();
}

// ------------------------------------------------------------- measures

struct stats {
    double mean = 0, median = 0, p99 = 0, max = 0;
};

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

struct move_figures {
    stats latency_us, shown_us, bytes, writes;
    stats colors, clears;  // SGR (colour) and erase-display escapes per move
    double cpu_us = 0;     // the program's own CPU time per move
    long rss_kb = 0;
};

// What the timed pass records of each move.
struct move_samples {
    std::vector<double> latency_us, shown_us, bytes, colors, clears;
};

// Counts the colour (SGR, "CSI ... m") and erase-display ("CSI ... J")
// escapes in terminal output.
void count_escapes(std::string_view out, double& colors, double& clears) {
    colors = clears = 0;
    for (std::size_t at = out.find("\x1b["); at != std::string_view::npos;
         at = out.find("\x1b[", at + 2)) {
        std::size_t end = out.find_first_not_of("0123456789;:?", at + 2);
        if (end == std::string_view::npos) break;
        if (out[end] == 'm') colors += 1;
        if (out[end] == 'J') clears += 1;
    }
}

// CPU time (ns, from schedstat) and context switches of a process so far.
struct cpu_use {
    long long cpu_ns = 0, switches = 0;
};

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

// The peak resident set of a process since its exec (VmHWM). The usage
// that wait4 reports would also count the pages the child shared with this
// harness between fork and exec.
long peak_rss_kb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    fail("no VmHWM for process " + std::to_string(pid));
}

// One timed move: the key, then reading until the frame's end marker.
void timed_move(pty_session& s, const program& p, const level_run& lv, int i, move_samples& m) {
    std::size_t mark = s.size();
    nanos t0 = now_ns();
    s.send(std::string(1, move_key(i)));
    std::size_t end = s.wait_for(p.frame_end, mark);
    m.latency_us.push_back(static_cast<double>(s.arrival(end - 1) - t0) / 1000.0);
    m.shown_us.push_back(static_cast<double>(s.shown(end - 1) - t0) / 1000.0);
    m.bytes.push_back(static_cast<double>(end - mark));
    double colors, clears;
    count_escapes(std::string_view(s.output()).substr(mark, end - mark), colors, clears);
    m.colors.push_back(colors);
    m.clears.push_back(clears);
    if (s.output().find("我", mark) >= end) {
        fail(std::string(p.name) + ": a move on level " + std::to_string(lv.level) +
             " drew no player");
    }
}

// The programs of the moves part: the game, the same-bytes floor, the
// whole-frame floor, the naive redraw.
constexpr int compared = 4;

// The timed pass: the programs take turns, one move each, so that the load
// of the machine weighs on all of them alike.
void time_moves(const program* const (&programs)[compared], const level_run& lv, int moves,
                std::array<move_figures, compared>& f) {
    std::vector<std::unique_ptr<pty_session>> sessions;
    for (const program* p : programs) {
        sessions.push_back(std::make_unique<pty_session>(p->argv(lv, true), true));
        start_at_maze(*sessions.back(), *p, lv);
    }
    move_samples samples[compared];
    cpu_use before[compared];
    for (int p = 0; p < compared; ++p) before[p] = cpu_of(sessions[p]->pid());
    for (int i = 0; i < moves; ++i) {
        for (int p = 0; p < compared; ++p)
            timed_move(*sessions[p], *programs[p], lv, i, samples[p]);
    }
    for (int p = 0; p < compared; ++p) {
        pty_session& s = *sessions[p];
        std::size_t settled = s.size();
        s.drain(50);
        if (s.size() != settled) {
            fail(std::string(programs[p]->name) + ": output after the last frame settled");
        }
        f[p].cpu_us = static_cast<double>(cpu_of(s.pid()).cpu_ns - before[p].cpu_ns) / 1000.0 /
                      static_cast<double>(moves);
        f[p].latency_us = stats_of(samples[p].latency_us);
        f[p].shown_us = stats_of(samples[p].shown_us);
        f[p].bytes = stats_of(samples[p].bytes);
        f[p].colors = stats_of(samples[p].colors);
        f[p].clears = stats_of(samples[p].clears);
        f[p].rss_kb = peak_rss_kb(s.pid());
    }
}

// One traced call: a read of standard input or a write of standard output.
struct traced_call {
    bool read;
    std::string data;  // what a read returned
    long long result;
};

// Parses `strace -o` lines such as
//   1234  read(0, "d", 4096)                  = 1
//   1234  write(1, "\33[?2026h..."..., 54)     = 54
std::vector<traced_call> parse_trace(const std::string& path) {
    std::ifstream in(path);
    std::vector<traced_call> calls;
    std::string line;
    while (std::getline(in, line)) {
        bool is_read = line.find("read(0, ") != std::string::npos;
        bool is_write = line.find("write(1, ") != std::string::npos;
        if (!is_read && !is_write) continue;
        std::size_t eq = line.rfind(" = ");
        if (eq == std::string::npos) continue;
        traced_call c{is_read, "", std::atoll(line.c_str() + eq + 3)};
        std::size_t q = line.find('"');
        if (is_read && q != std::string::npos) {
            c.data = line.substr(q + 1, line.find('"', q + 1) - q - 1);
        }
        calls.push_back(c);
    }
    return calls;
}

// The strace pass: the write calls that follow each move key's read, up to
// the next read of the terminal.
void count_writes(const program& p, const level_run& lv, int moves, move_figures& f) {
    std::string trace = (run_folder() / "trace.txt").string();
    std::vector<std::string> argv = {"strace", "-f",          "-qq", "-e", "trace=read,write",
                                     "-e",     "signal=none", "-o",  trace};
    for (const std::string& a : p.argv(lv, true)) argv.push_back(a);
    {
        pty_session s(argv, true);
        start_at_maze(s, p, lv);
        for (int i = 0; i < moves; ++i) {
            std::size_t mark = s.size();
            s.send(std::string(1, move_key(i)));
            s.wait_for(p.frame_end, mark);
        }
        s.drain(50);
    }
    std::vector<double> writes;
    bool in_move = false;
    for (const traced_call& c : parse_trace(trace)) {
        if (c.read) {
            in_move = c.result == 1 && (c.data == "d" || c.data == "a");
            if (in_move) writes.push_back(0);
        } else if (in_move) {
            writes.back() += 1;
        }
    }
    fs::remove(trace);
    if (static_cast<int>(writes.size()) != moves) {
        fail(std::string(p.name) + ": strace saw " + std::to_string(writes.size()) +
             " move reads for " + std::to_string(moves) + " moves");
    }
    f.writes = stats_of(writes);
}

struct idle_figures {
    double cpu_ms = 0;
    long long wakeups = 0;
};

// Four waits in the same window: the game at its main menu (a key) and at
// its login prompt (a line), the references at their first frame (a key).
// idle[0..3]: game at the menu, floor, naive, game at the prompt.
void measure_idle(int seconds, idle_figures (&idle)[4]) {
    const level_run lv{1, 10, 10};
    pty_session g(the_game.argv(lv, true), true), f(the_floor.argv(lv, true), true),
        n(the_naive.argv(lv, true), true), line(the_game.argv(lv, true), true);
    log_in(g, the_game, code_for_level(1));
    log_in(f, the_floor, "0an");
    log_in(n, the_naive, "0an");
    line.wait_for("\n", line.wait_for(login_text, 0));
    pty_session* sessions[] = {&g, &f, &n, &line};
    for (pty_session* s : sessions) s->drain(200);  // each is blocked in its wait by now
    cpu_use before[4];
    for (int i = 0; i < 4; ++i) before[i] = cpu_of(sessions[i]->pid());
    nanos end = now_ns() + static_cast<nanos>(seconds) * 1000000000;
    while (now_ns() < end) ::usleep(100000);
    for (int i = 0; i < 4; ++i) {
        cpu_use after = cpu_of(sessions[i]->pid());
        idle[i].cpu_ms = static_cast<double>(after.cpu_ns - before[i].cpu_ns) / 1e6;
        idle[i].wakeups = after.switches - before[i].switches;
        std::size_t quiet = sessions[i]->size();
        sessions[i]->drain(1);
        if (sessions[i]->size() != quiet) fail("output while waiting for input");
    }
}

struct startup_figures {
    double prompt_ms = 0;  // from starting the program to the login text
    double cpu_ms = 0;     // the CPU time the program took to get there
    double faults = 0;     // and its page faults
    double menu_ms = 0;    // the game: from the login line to the settled main menu
};

// Minor page faults of a process so far (/proc/PID/stat field 10).
double page_faults(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 10 && fields >> field; ++i) {
    }
    return std::atof(field.c_str());
}

// Starts a program and times its login prompt; the game is also logged in
// and timed to its main menu, which waits for the keyboard query's answer.
startup_figures startup(const program& p, bool answer) {
    const level_run lv{1, 10, 10};
    std::vector<std::string> argv = p.argv(lv, true);
    pty_session s(argv, answer);
    std::size_t end = s.wait_for(login_text, 0);
    startup_figures f;
    f.prompt_ms = static_cast<double>(s.arrival(end - 1) - s.started()) / 1e6;
    s.wait_for("\n", end);  // the rest of the prompt
    s.drain(10);            // the program is blocked in its line read by now
    f.cpu_ms = static_cast<double>(cpu_of(s.pid()).cpu_ns) / 1e6;
    f.faults = page_faults(s.pid());
    if (!p.game) return f;
    std::size_t mark = s.size();
    nanos t0 = now_ns();
    s.send(code_for_level(1) + " 0\r");
    end = s.wait_for(sync_end, s.wait_for("当前版本", mark));
    f.menu_ms = static_cast<double>(s.arrival(end - 1) - t0) / 1e6;
    return f;
}

// Median start-up of each program, the programs taking turns.
// prompt: every sample's start-up to the prompt, in the order taken.
void startups(const program* const (&programs)[3], int samples, startup_figures (&median)[3],
              std::vector<double> (&prompt)[3]) {
    std::vector<double> cpu[3], faults[3], menu[3];
    for (int i = 0; i < samples; ++i) {
        for (int p = 0; p < 3; ++p) {
            startup_figures f = startup(*programs[p], true);
            prompt[p].push_back(f.prompt_ms);
            cpu[p].push_back(f.cpu_ms);
            faults[p].push_back(f.faults);
            menu[p].push_back(f.menu_ms);
        }
    }
    for (int p = 0; p < 3; ++p) {
        median[p] = {stats_of(prompt[p]).median, stats_of(cpu[p]).median,
                     stats_of(faults[p]).median, stats_of(menu[p]).median};
    }
}

// ------------------------------------------------------------- pacing

// Level 1's story as the typewriter lays it out (each space a line break),
// from the game itself on the scripted console.
std::string level1_story() {
    mzq::reset_state();
    mzq::scripted_backend con;
    mzq::set_backend(&con);
    mzq::set_instant(true);
    try {
        mzq::case1(con);
    } catch (const mzq::input_closed&) {
    }
    mzq::set_backend(nullptr);
    const std::string& t = con.transcript();
    std::size_t prompt = t.find("按任意键继续游戏");
    if (prompt == std::string::npos || prompt < 1) fail("level 1 typed no story");
    return t.substr(0, prompt - 1);  // print's closing line break is no glyph
}

// The story's length in GBK bytes: ASCII 1, any other character 2.
long gbk_length(std::string_view utf8) {
    long n = 0;
    while (!utf8.empty()) {
        char32_t cp;
        utf8.remove_prefix(mzq::utf8_decode(utf8, cp));
        n += mzq::gbk_bytes(cp);
    }
    return n;
}

struct pacing_figures {
    long bytes = 0;
    double expected_s = 0, elapsed_s = 0, slow_elapsed_s = 0;
    double briefing_s = 0;  // the briefing's wait(3), from its frame to the story's first glyph
};

// The story typed through the pty in real time: from its first glyph's
// arrival to the prompt's; and the briefing's three seconds before it.
void pace_story(const std::string& story, pacing_figures& f) {
    const level_run lv{1, 10, 10};
    pty_session s(the_game.argv(lv, false), true);
    log_in(s, the_game, code_for_level(1));
    std::size_t at = s.size();
    s.send("1");
    at = s.wait_for(sync_end, s.wait_for("开始冒险吧", at));
    s.send("4");
    at = s.wait_for(sync_end, s.wait_for("游戏将在3秒后开始", at));
    char32_t first;
    std::size_t first_len = mzq::utf8_decode(story, first);
    std::size_t first_at = s.wait_for(story.substr(0, first_len), at, 10) - 1;
    std::size_t prompt_at = s.wait_for("按任意键继续游戏", first_at, 30) - 1;
    f.elapsed_s = static_cast<double>(s.arrival(prompt_at) - s.arrival(first_at)) / 1e9;
    f.briefing_s = static_cast<double>(s.arrival(first_at) - s.arrival(at - 1)) / 1e9;
}

// A console whose every flush takes slow_ms of real time (a slow terminal);
// print's pacing on it, on the real clock.
class slow_console : public mzq::backend {
  public:
    explicit slow_console(int slow_ms) : slow_ms_(slow_ms) {}
    void write(std::string_view) override {}
    void set_color(int) override {}
    void clear() override {}
    void flush() override { ::usleep(static_cast<useconds_t>(slow_ms_) * 1000); }
    void pause() override {}
    bool key_down(int) override { return false; }
    void sleep_ms(long ms) override { sleep_until(now_ms() + ms); }
    void sleep_until(long long ms) override {
        timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000};
        while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
        }
    }
    long long now_ms() override { return now_ns() / 1000000; }
    std::string read_word() override { return {}; }
    std::optional<long long> read_int() override { return 0; }
    void drop_line() override {}
    void message_box(std::string_view, std::string_view) override {}

  private:
    int slow_ms_;
};

void pace_on_slow_terminal(const std::string& story, int slow_ms, pacing_figures& f) {
    slow_console con(slow_ms);
    mzq::set_backend(&con);
    mzq::set_instant(false);
    nanos t0 = now_ns();
    mzq::print(story, con);
    f.slow_elapsed_s = static_cast<double>(now_ns() - t0) / 1e9;
    mzq::set_backend(nullptr);
}

// ------------------------------------------------------------- the table

std::string fmt(const char* format, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

std::vector<std::string> table;

void row(const std::string& figure, const std::string& game, const std::string& same,
         const std::string& floor, const std::string& naive, const std::string& goal,
         const char* verdict) {
    table.push_back("| " + figure + " | " + game + " | " + same + " | " + floor + " | " + naive +
                    " | " + goal + " | " + verdict + " |");
}
const char* met(bool ok) {
    return ok ? "met" : "**not met**";
}

std::string writes_cell(const move_figures& f) {
    return fmt("%.2f", f.writes.mean) + " (max " + fmt("%.0f", f.writes.max) + ")";
}
std::string bytes_cell(const move_figures& f) {
    return fmt("%.0f", f.bytes.mean) + " (max " + fmt("%.0f", f.bytes.max) + ")";
}

const program* const programs[compared] = {&the_game, &the_same_bytes, &the_floor, &the_naive};
const program* const started_programs[3] = {&the_game, &the_floor, &the_naive};

// Each level's grid size, for the references' frames.
const level_run grids[] = {{1, 10, 10}, {2, 12, 12}, {3, 12, 12}, {4, 15, 15}, {5, 10, 30}};

// The levels asked for, in the order asked.
std::vector<level_run> levels_wanted() {
    std::vector<level_run> levels;
    for (char ch : set.levels) {
        if (ch >= '1' && ch <= '5') levels.push_back(grids[ch - '1']);
    }
    return levels;
}

// What each program sends per move: write calls, bytes, escapes.
void moves_part() {
    long rss[compared] = {};
    for (const level_run& lv : levels_wanted()) {
        std::fprintf(stderr, "moves: level %d\n", lv.level);
        std::array<move_figures, compared> m;
        time_moves(programs, lv, set.moves, m);
        for (int p = 0; p < compared; ++p) {
            count_writes(*programs[p], lv, set.traced_moves, m[p]);
            rss[p] = std::max(rss[p], m[p].rss_kb);
        }
        std::string name = "level " + std::to_string(lv.level);
        row("write calls per move, " + name, writes_cell(m[0]), writes_cell(m[1]),
            writes_cell(m[2]), writes_cell(m[3]), "1", met(m[0].writes.max == 1));
        row("bytes per move, " + name, bytes_cell(m[0]), bytes_cell(m[1]), bytes_cell(m[2]),
            bytes_cell(m[3]), "≤ 120", met(m[0].bytes.mean <= 120));
        auto per_move = [](const stats& st) {
            return fmt("%.2f", st.mean) + " (max " + fmt("%.0f", st.max) + ")";
        };
        row("colour escapes per move, " + name, per_move(m[0].colors), per_move(m[1].colors),
            per_move(m[2].colors), per_move(m[3].colors), "only where the colour changes", "");
        row("screen clears per move (a blank flash), " + name, per_move(m[0].clears),
            per_move(m[1].clears), per_move(m[2].clears), per_move(m[3].clears), "0",
            met(m[0].clears.max == 0));
    }
    row("peak RSS, MB", fmt("%.2f", rss[0] / 1024.0), fmt("%.2f", rss[1] / 1024.0),
        fmt("%.2f", rss[2] / 1024.0), fmt("%.2f", rss[3] / 1024.0),
        "≤ 2.2 (mzq − floor: " + fmt("%.2f", (rss[0] - rss[2]) / 1024.0) + ")",
        met(rss[0] / 1024.0 <= 2.2));
}

// ------------------------------------------------------------- CPU per key

// A figure over the rounds: the median of the rounds' figures and their
// range. From five rounds on, the lowest and the highest round are left out
// of the range: one round that a stray interrupt or another process's
// wake-up met would otherwise decide it.
struct spread {
    double median = 0, low = 0, high = 0;
};

spread spread_of(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    std::size_t trim = v.size() >= 5 ? 1 : 0;
    return {v[v.size() / 2], v[trim], v[v.size() - 1 - trim]};
}

double median_of(std::vector<double> v) {
    return stats_of(std::move(v)).median;
}

std::string spread_cell(const spread& s, const char* format = "%.1f") {
    return fmt(format, s.median) + " (" + fmt(format, s.low) + "–" + fmt(format, s.high) + ")";
}

// A verdict on "at most goal" that only speaks where the whole spread of the
// rounds lies on one side of the goal.
const char* at_most(const spread& s, double goal) {
    if (s.high <= goal) return "met";
    if (s.low > goal) return "**not met**";
    return "no verdict: the spread spans the goal";
}

// One level in one window, the game and the same-bytes floor side by side.
struct cpu_case {
    level_run lv;
    // Per round: the game's and the floor's figures, and their ratio.
    std::vector<double> cpu[2][2],
        ratio[2];  // [pace][program], [pace]; pace 0 human, 1 back to back
    std::vector<double> latency[2], latency_ratio;  // at human pace
};

// One program of a case running in the round.
struct cpu_session {
    cpu_case* c;
    int program;  // 0 the game, 1 the same-bytes floor
    std::unique_ptr<pty_session> s;
    std::vector<double> cpu_us, latency_us;  // per key at human pace
    double warm_us = 0;                      // per key back to back
};

const program& cpu_program(int i) {
    return i == 0 ? the_game : the_same_bytes;
}

// One key to a program at human pace: its CPU time for the key (it waits
// in its read before and after) and the time to its settled frame.
void human_key(cpu_session& cs, int i) {
    pty_session& s = *cs.s;
    std::size_t mark = s.size();
    long long before = cpu_of(s.pid()).cpu_ns;
    nanos t0 = now_ns();
    s.send(std::string(1, move_key(i)));
    std::size_t end = s.wait_for(sync_end, mark);
    cs.latency_us.push_back(static_cast<double>(s.arrival(end - 1) - t0) / 1000.0);
    s.drain(1);  // the program back in its read
    cs.cpu_us.push_back(static_cast<double>(cpu_of(s.pid()).cpu_ns - before) / 1000.0);
}

// Keys to one program back to back: its mean CPU time per key.
double back_to_back(cpu_session& cs, int keys) {
    pty_session& s = *cs.s;
    long long before = cpu_of(s.pid()).cpu_ns;
    for (int i = 0; i < keys; ++i) {
        std::size_t mark = s.size();
        s.send(std::string(1, move_key(i)));
        s.wait_for(sync_end, mark);
    }
    s.drain(5);
    return static_cast<double>(cpu_of(s.pid()).cpu_ns - before) / 1000.0 / keys;
}

// One round: every program of every case started afresh; then keys at
// human pace, the programs taking one each in turn; then keys back to back,
// a program at a time.
void cpu_round(std::vector<cpu_case>& cases, int round) {
    std::vector<cpu_session> sessions;
    for (cpu_case& c : cases) {
        for (int p = 0; p < 2; ++p) {
            // The programs of a case alternate who goes first from round to round.
            int program = (p + round) % 2;
            sessions.push_back({&c,
                                program,
                                std::make_unique<pty_session>(cpu_program(program).argv(c.lv, true),
                                                              true, c.lv.win),
                                {},
                                {}});
            start_at_maze(*sessions.back().s, cpu_program(program), c.lv);
        }
    }
    for (cpu_session& cs : sessions) cs.s->drain(5);
    // Each key comes after a pause of its own, so that no program finds
    // the caches as the program before it left them.
    for (int i = 0; i < set.keys; ++i) {
        for (cpu_session& cs : sessions) {
            ::usleep(static_cast<useconds_t>(set.pause_ms) * 1000);
            human_key(cs, i);
        }
    }
    // A program at a time, starting with another one each round.
    for (std::size_t k = 0; k < sessions.size(); ++k) {
        cpu_session& cs = sessions[(k + static_cast<std::size_t>(round)) % sessions.size()];
        cs.warm_us = back_to_back(cs, set.keys);
    }
    for (const cpu_session& cs : sessions) {
        cpu_case& c = *cs.c;
        c.cpu[0][cs.program].push_back(median_of(cs.cpu_us));
        c.cpu[1][cs.program].push_back(cs.warm_us);
        c.latency[cs.program].push_back(median_of(cs.latency_us));
    }
    for (cpu_case& c : cases) {
        for (int pace = 0; pace < 2; ++pace) {
            c.ratio[pace].push_back(c.cpu[pace][0].back() / c.cpu[pace][1].back());
        }
        c.latency_ratio.push_back(c.latency[0].back() / c.latency[1].back());
    }
}

std::string window_name(const window& w) {
    return std::to_string(w.rows) + "x" + std::to_string(w.cols);
}

// Do two spreads overlap? Then the difference between them is within the
// noise of the rounds.
bool overlap(const spread& a, const spread& b) {
    return a.low <= b.high && b.low <= a.high;
}

void cpu_part() {
    std::vector<cpu_case> cases;
    for (const level_run& grid : levels_wanted()) {
        for (window win : {small_window, large_window}) {
            level_run lv = grid;
            lv.win = win;
            cases.push_back({lv, {}, {}, {}, {}});
            records_of(lv);  // the game's bytes, recorded before any round
        }
    }
    for (int round = 0; round < set.rounds; ++round) {
        std::fprintf(stderr, "CPU per key: round %d of %d\n", round + 1, set.rounds);
        cpu_round(cases, round);
    }
    std::string human = "at human pace (" + std::to_string(set.pause_ms) + " ms between keys)";
    for (const cpu_case& c : cases) {
        std::string name = "level " + std::to_string(c.lv.level) + ", " + window_name(c.lv.win);
        spread ratio = spread_of(c.ratio[0]);
        row("CPU per key " + human + ", " + name + ", µs", spread_cell(spread_of(c.cpu[0][0])),
            spread_cell(spread_of(c.cpu[0][1])), "", "",
            "≤ 1.3× same bytes (" + spread_cell(ratio, "%.2f") + "×)", at_most(ratio, 1.3));
        spread warm = spread_of(c.ratio[1]);
        row("CPU per key back to back, " + name + ", µs", spread_cell(spread_of(c.cpu[1][0])),
            spread_cell(spread_of(c.cpu[1][1])), "", "",
            "÷ same bytes " + spread_cell(warm, "%.2f") + "×", "");
        spread latency = spread_of(c.latency_ratio);
        row("key → settled frame " + human + ", " + name + ", median µs",
            spread_cell(spread_of(c.latency[0]), "%.0f"),
            spread_cell(spread_of(c.latency[1]), "%.0f"), "", "",
            "≤ 1.25× same bytes (" + spread_cell(latency, "%.2f") + "×)", at_most(latency, 1.25));
    }
    // The window's size: the same level in both windows, at either pace.
    for (std::size_t i = 0; i + 1 < cases.size(); i += 2) {
        const cpu_case &small = cases[i], &large = cases[i + 1];
        for (int pace = 0; pace < 2; ++pace) {
            spread a = spread_of(small.cpu[pace][0]), b = spread_of(large.cpu[pace][0]);
            row("CPU per key " + (pace == 0 ? human : "back to back") + ", level " +
                    std::to_string(small.lv.level) + ", " + window_name(small.lv.win) + " → " +
                    window_name(large.lv.win) + ", µs",
                spread_cell(a) + " → " + spread_cell(b), "", "", "",
                "the same within the spread of the rounds", met(overlap(a, b)));
        }
    }
}

// ------------------------------------------------------------- instructions

// The game's own instructions for a number of moves, as callgrind counts
// them (the same on a loaded machine as on a quiet one): its whole run to
// the level's first frame and through the moves.
long long game_instructions(const level_run& lv, int moves) {
    fs::path counts = run_folder() / "callgrind.out";
    fs::remove(counts);
    std::vector<std::string> argv = {"valgrind", "--tool=callgrind",
                                     "--callgrind-out-file=" + counts.string()};
    for (const std::string& a : the_game.argv(lv, true)) argv.push_back(a);
    pty_session s(argv, true, lv.win);
    log_in(s, the_game, code_for_level(lv.level));
    enter_level(s, lv.level);
    for (int i = 0; i < moves; ++i) {
        std::size_t mark = s.size();
        s.send(std::string(1, move_key(i)));
        s.wait_for(sync_end, mark, 30);
    }
    s.finish(60);  // the end of input ends the game; callgrind writes its counts
    std::ifstream in(counts);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("summary: ", 0) == 0) return std::atoll(line.c_str() + 9);
    }
    fail("callgrind left no counts in " + counts.string());
}

// Instructions per move in both windows: a run with the moves less one
// without them.
void instructions_part() {
    const int moves = 100;
    for (const level_run& grid : levels_wanted()) {
        std::fprintf(stderr, "instructions: level %d\n", grid.level);
        double per_move[2];
        const window wins[2] = {small_window, large_window};
        for (int w = 0; w < 2; ++w) {
            level_run lv = grid;
            lv.win = wins[w];
            per_move[w] =
                static_cast<double>(game_instructions(lv, moves) - game_instructions(lv, 0)) /
                moves;
        }
        double change = (per_move[1] / per_move[0] - 1) * 100;
        row("instructions per move (callgrind), level " + std::to_string(grid.level) + ", " +
                window_name(wins[0]) + " → " + window_name(wins[1]),
            fmt("%.0f", per_move[0]) + " → " + fmt("%.0f", per_move[1]), "", "", "",
            "the same in both windows, ± 5 % (" + fmt("%+.1f", change) + " %)",
            met(std::abs(change) <= 5));
    }
}

void idle_part() {
    std::fprintf(stderr, "idle: %d s\n", set.idle_seconds);
    idle_figures idle[4];
    measure_idle(set.idle_seconds, idle);
    auto cell = [](const idle_figures& f) {
        return fmt("%.3f", f.cpu_ms) + " (" + std::to_string(f.wakeups) + ")";
    };
    auto none = [](const idle_figures& f) { return f.cpu_ms < 0.5 && f.wakeups == 0; };
    std::string span = std::to_string(set.idle_seconds) + " s";
    row("CPU while waiting for a key (main menu), " + span + ", ms (wake-ups)", cell(idle[0]), "",
        cell(idle[1]), cell(idle[2]), "0", met(none(idle[0])));
    row("CPU while waiting for a line (login prompt), " + span + ", ms (wake-ups)", cell(idle[3]),
        "", "", "", "0", met(none(idle[3])));
}

void startup_part() {
    std::fprintf(stderr, "start-up\n");
    startup_figures start[3];
    std::vector<double> prompt[3];
    startups(started_programs, set.startups, start, prompt);
    // The ratio to the floor in rounds of ten samples each, for its spread.
    std::vector<double> ratios;
    for (std::size_t at = 0; at + 10 <= prompt[0].size(); at += 10) {
        auto round_of = [&](int p) {
            return median_of({prompt[p].begin() + static_cast<std::ptrdiff_t>(at),
                              prompt[p].begin() + static_cast<std::ptrdiff_t>(at + 10)});
        };
        ratios.push_back(round_of(0) / round_of(1));
    }
    spread ratio_spread = spread_of(ratios);
    double silent = startup(the_game, false).menu_ms;
    row("start-up to the login prompt, median ms", fmt("%.2f", start[0].prompt_ms), "",
        fmt("%.2f", start[1].prompt_ms), fmt("%.2f", start[2].prompt_ms),
        "≤ 1.1× floor (" + spread_cell(ratio_spread, "%.2f") + "×, rounds of 10)",
        ratios.empty() ? "" : at_most(ratio_spread, 1.1));
    row("CPU time to the login prompt, median ms (page faults)",
        fmt("%.2f", start[0].cpu_ms) + " (" + fmt("%.0f", start[0].faults) + ")", "",
        fmt("%.2f", start[1].cpu_ms) + " (" + fmt("%.0f", start[1].faults) + ")",
        fmt("%.2f", start[2].cpu_ms) + " (" + fmt("%.0f", start[2].faults) + ")",
        "mzq ÷ floor " + fmt("%.2f", start[0].cpu_ms / start[1].cpu_ms) + "×", "");
    row("login line → main menu (one keyboard query), median ms", fmt("%.2f", start[0].menu_ms), "",
        "", "", "", "");
    double waited = silent - start[0].menu_ms;
    row("the same, terminal that ignores the query, ms", fmt("%.1f", silent), "", "", "",
        "given up within 100 ms (+" + fmt("%.1f", waited) + ")", met(waited <= 105));
}

void pacing_part() {
    std::fprintf(stderr, "pacing\n");
    const std::string story = level1_story();
    pacing_figures pace;
    pace.bytes = gbk_length(story);
    pace.expected_s = static_cast<double>(pace.bytes) * 0.030;
    pace_story(story, pace);
    pace_on_slow_terminal(story, set.slow_write_ms, pace);
    double err = (pace.elapsed_s / pace.expected_s - 1) * 100;
    row("typewriter: level 1 story, " + std::to_string(pace.bytes) + " GBK bytes, s",
        fmt("%.3f", pace.elapsed_s), "", "", "",
        "n × 30 ms = " + fmt("%.2f", pace.expected_s) + " ± 1 % (" + fmt("%+.2f", err) + " %)",
        met(std::abs(err) <= 1));
    double wait_err = (pace.briefing_s / 3 - 1) * 100;
    row("wait(3) of the level briefing, s", fmt("%.3f", pace.briefing_s), "", "", "",
        "3.00 ± 1 % (" + fmt("%+.2f", wait_err) + " %)", met(std::abs(wait_err) <= 1));
    double slow_err = (pace.slow_elapsed_s / pace.expected_s - 1) * 100;
    row("the same story, each write taking " + std::to_string(set.slow_write_ms) + " ms, s",
        fmt("%.3f", pace.slow_elapsed_s), "", "", "", "± 1 % (" + fmt("%+.2f", slow_err) + " %)",
        met(std::abs(slow_err) <= 1));
}

void parse(int argc, char** argv) {
    for (int i = 1; i < argc; i += 2) {
        std::string opt = argv[i];
        if (i + 1 >= argc) fail("option " + opt + " wants a value");
        std::string value = argv[i + 1];
        int v = std::atoi(value.c_str());
        if (opt == "--levels")
            set.levels = value;
        else if (opt == "--parts")
            set.parts = value;
        else if (opt == "--game")
            set.game = value;
        else if (opt == "--moves")
            set.moves = v;
        else if (opt == "--rounds")
            set.rounds = std::max(v, 1);
        else if (opt == "--keys")
            set.keys = std::max(v, 2);
        else if (opt == "--pause-ms")
            set.pause_ms = std::max(v, 0);
        else if (opt == "--cpu")
            set.cpu = v;
        else if (opt == "--realtime")
            set.realtime = v != 0;
        else if (opt == "--idle")
            set.idle_seconds = v;
        else if (opt == "--startups")
            set.startups = v;
        else
            fail("unknown option " + opt);
    }
}

bool wanted(const char* part) {
    return set.parts.find(part) != std::string::npos;
}

}  // namespace

int main(int argc, char** argv) {
    parse(argc, argv);
    ::signal(SIGPIPE, SIG_IGN);
    // A fixed real-time priority (inherited by every program started) keeps
    // the figures apart from whatever else the machine runs; the programs
    // block in the kernel while they wait, so nothing else starves.
    sched_param rt{};
    rt.sched_priority = 10;
    bool realtime = set.realtime && ::sched_setscheduler(0, SCHED_FIFO, &rt) == 0;
    // On one CPU (inherited too) every program finds the caches as the
    // harness and the other programs left them, never as a process on
    // another CPU left them: the rounds agree far better.
    bool pinned = false;
    if (set.cpu >= 0) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(set.cpu, &one);
        pinned = ::sched_setaffinity(0, sizeof one, &one) == 0;
    }

    if (wanted("moves")) moves_part();
    if (wanted("cpu")) cpu_part();
    if (wanted("instructions")) instructions_part();
    if (wanted("idle")) idle_part();
    if (wanted("startup")) startup_part();
    if (wanted("pacing")) pacing_part();

    std::printf(
        "Scheduling: %s, %s. %d moves per level and program, %d under strace. CPU per "
        "key: %d rounds of %d keys per program, the median of each round's keys; "
        "shown as the median of the rounds (the range of the rounds, the lowest and "
        "the highest left out from five rounds on).\n\n",
        realtime ? "SCHED_FIFO priority 10" : "normal priority",
        pinned ? ("CPU " + std::to_string(set.cpu)).c_str() : "any CPU", set.moves,
        set.traced_moves, set.rounds, set.keys);
    std::printf(
        "| figure | mzq | same bytes (one write) | floor (whole frame, one write) "
        "| naive redraw | goal | |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    for (const std::string& line : table) std::printf("%s\n", line.c_str());
    return 0;
}
