// What each program sends per single-step move on a level: write calls (a
// second pass under strace counts them), bytes, colour escapes and screen
// clears; and the peak RSS of each program over the moves.
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "pty_bench.h"

namespace bench {
namespace {

struct move_figures {
    stats bytes, writes;
    stats colors, clears;  // SGR (colour) and erase-display escapes per move
    long rss_kb = 0;
};

// What the timed pass records of each move.
struct move_samples {
    std::vector<double> bytes, colors, clears;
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

// One move: the key, then reading until the program waits for the next.
void measured_move(session& s, const program& p, const level_run& lv, int i, move_samples& m) {
    std::size_t mark = s.size();
    s.send(std::string(1, move_key(i)));
    std::size_t end = settled(s, mark);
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

// The programs of this part: the game, the same-bytes floor, the
// whole-frame floor, the naive redraw.
constexpr int compared = 4;
const program* const programs[compared] = {&the_game, &the_same_bytes, &the_floor, &the_naive};

// The moves, the programs taking turns, one move each, so that the load of
// the machine weighs on all of them alike.
void measure_moves(const level_run& lv, int moves, std::array<move_figures, compared>& f) {
    std::vector<std::unique_ptr<session>> sessions;
    for (const program* p : programs) {
        sessions.push_back(std::make_unique<session>(p->launch(lv, true)));
        start_at_maze(*sessions.back(), *p, lv);
    }
    move_samples samples[compared];
    for (int i = 0; i < moves; ++i) {
        for (int p = 0; p < compared; ++p)
            measured_move(*sessions[p], *programs[p], lv, i, samples[p]);
    }
    for (int p = 0; p < compared; ++p) {
        session& s = *sessions[p];
        if (s.drain(std::chrono::milliseconds(50)))
            fail(std::string(programs[p]->name) + ": output after the last frame settled");
        f[p].bytes = stats_of(samples[p].bytes);
        f[p].colors = stats_of(samples[p].colors);
        f[p].clears = stats_of(samples[p].clears);
        f[p].rss_kb = s.peak_memory_kb();
        if (f[p].rss_kb < 0) fail("no VmHWM for process " + std::to_string(s.pid()));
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
    std::string trace = run_folder() + "/trace.txt";
    {
        session s(under(
            {"strace", "-f", "-qq", "-e", "trace=read,write", "-e", "signal=none", "-o", trace},
            p.launch(lv, true)));
        start_at_maze(s, p, lv);
        for (int i = 0; i < moves; ++i) {
            std::size_t mark = s.size();
            s.send(std::string(1, move_key(i)));
            settled(s, mark);
        }
        s.drain(std::chrono::milliseconds(50));
        finish(s);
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
    std::filesystem::remove(trace);
    if (static_cast<int>(writes.size()) != moves) {
        fail(std::string(p.name) + ": strace saw " + std::to_string(writes.size()) +
             " move reads for " + std::to_string(moves) + " moves");
    }
    f.writes = stats_of(writes);
}

std::string writes_cell(const move_figures& f) {
    return fmt("%.2f", f.writes.mean) + " (max " + fmt("%.0f", f.writes.max) + ")";
}
std::string bytes_cell(const move_figures& f) {
    return fmt("%.0f", f.bytes.mean) + " (max " + fmt("%.0f", f.bytes.max) + ")";
}
std::string per_move(const stats& st) {
    return fmt("%.2f", st.mean) + " (max " + fmt("%.0f", st.max) + ")";
}

// The most bytes a move may send on a level: on level 1 the two cells that
// change and one cursor move, on level 5 the darkness moving with the
// player; 120 on the others.
double bytes_goal(int level) {
    return level == 1 ? 12 : level == 5 ? 95 : 120;
}

}  // namespace

void moves_part() {
    long rss[compared] = {};
    for (const level_run& lv : levels_wanted()) {
        std::fprintf(stderr, "moves: level %d\n", lv.level);
        std::array<move_figures, compared> m;
        measure_moves(lv, config.moves, m);
        for (int p = 0; p < compared; ++p) {
            count_writes(*programs[p], lv, config.traced_moves, m[p]);
            rss[p] = std::max(rss[p], m[p].rss_kb);
        }
        std::string name = "level " + std::to_string(lv.level);
        row("write calls per move, " + name, writes_cell(m[0]), writes_cell(m[1]),
            writes_cell(m[2]), writes_cell(m[3]), "1", met(m[0].writes.max == 1));
        const double goal = bytes_goal(lv.level);
        row("bytes per move, " + name, bytes_cell(m[0]), bytes_cell(m[1]), bytes_cell(m[2]),
            bytes_cell(m[3]), "≤ " + fmt("%.0f", goal), met(m[0].bytes.mean <= goal));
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

}  // namespace bench
