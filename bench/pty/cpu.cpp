// CPU time per key, the game beside the same-bytes floor, at human pace (a
// pause before each key) and back to back, in a small and a large window,
// over several rounds with the programs taking turns; and, from the same
// keys at human pace, the time from key to settled frame.
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "pty_bench.h"

namespace bench {
namespace {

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
    std::unique_ptr<session> s;
    std::vector<double> cpu_us, latency_us;  // per key at human pace
    double warm_us = 0;                      // per key back to back
};

const program& cpu_program(int i) {
    return i == 0 ? the_game : the_same_bytes;
}

// One key to a program at human pace: its CPU time for the key (it waits
// in its read before and after) and the time to its settled frame.
void human_key(cpu_session& cs, int i) {
    session& s = *cs.s;
    std::size_t mark = s.size();
    long long before = cpu_of(s.pid()).cpu_ns;
    nanos t0 = now_ns();
    s.send(std::string(1, move_key(i)));
    std::size_t end = settled(s, mark);  // the program back in its read
    cs.latency_us.push_back(static_cast<double>(ns_of(s.arrival(end - 1)) - t0) / 1000.0);
    cs.cpu_us.push_back(static_cast<double>(cpu_of(s.pid()).cpu_ns - before) / 1000.0);
}

// Keys to one program back to back: its mean CPU time per key.
double back_to_back(cpu_session& cs, int keys) {
    session& s = *cs.s;
    long long before = cpu_of(s.pid()).cpu_ns;
    for (int i = 0; i < keys; ++i) {
        std::size_t mark = s.size();
        s.send(std::string(1, move_key(i)));
        settled(s, mark);
    }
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
            const auto& prog = cpu_program(program);
            sessions.push_back(
                {&c, program, std::make_unique<session>(prog.launch(c.lv, true)), {}, {}});
            start_at_maze(*sessions.back().s, prog, c.lv);
        }
    }
    for (cpu_session& cs : sessions) cs.s->drain(std::chrono::milliseconds(5));
    // Each key comes after a pause of its own, so that no program finds
    // the caches as the program before it left them.
    for (int i = 0; i < config.keys; ++i) {
        for (cpu_session& cs : sessions) {
            ::usleep(static_cast<useconds_t>(config.pause_ms) * 1000);
            human_key(cs, i);
        }
    }
    // A program at a time, starting with another one each round.
    for (std::size_t k = 0; k < sessions.size(); ++k) {
        cpu_session& cs = sessions[(k + static_cast<std::size_t>(round)) % sessions.size()];
        cs.warm_us = back_to_back(cs, config.keys);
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

// The rows of one case: CPU at either pace, and the latency.
void case_rows(const cpu_case& c, const std::string& human) {
    std::string name = "level " + std::to_string(c.lv.level) + ", " + window_name(c.lv.win);
    spread ratio = spread_of(c.ratio[0]);
    row("CPU per key " + human + ", " + name + ", µs", spread_cell(spread_of(c.cpu[0][0])),
        spread_cell(spread_of(c.cpu[0][1])), "", "",
        "reported: ÷ same bytes " + spread_cell(ratio, "%.2f") +
            "× (between runs it moves more than any goal's margin)",
        "");
    spread warm = spread_of(c.ratio[1]);
    row("CPU per key back to back, " + name + ", µs", spread_cell(spread_of(c.cpu[1][0])),
        spread_cell(spread_of(c.cpu[1][1])), "", "",
        "÷ same bytes " + spread_cell(warm, "%.2f") + "×", "");
    spread latency = spread_of(c.latency_ratio);
    row("key → settled frame " + human + ", " + name + ", median µs",
        spread_cell(spread_of(c.latency[0]), "%.0f"), spread_cell(spread_of(c.latency[1]), "%.0f"),
        "", "", "≤ 1.25× same bytes (" + spread_cell(latency, "%.2f") + "×)",
        at_most(latency, 1.25));
}

// The window's size: the same level in both windows, at either pace.
void window_rows(const cpu_case& small, const cpu_case& large, const std::string& human) {
    for (int pace = 0; pace < 2; ++pace) {
        spread a = spread_of(small.cpu[pace][0]), b = spread_of(large.cpu[pace][0]);
        row("CPU per key " + (pace == 0 ? human : "back to back") + ", level " +
                std::to_string(small.lv.level) + ", " + window_name(small.lv.win) + " → " +
                window_name(large.lv.win) + ", µs",
            spread_cell(a) + " → " + spread_cell(b), "", "", "",
            "the same within the spread of the rounds", met(overlap(a, b)));
    }
}

}  // namespace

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
    for (int round = 0; round < config.rounds; ++round) {
        std::fprintf(stderr, "CPU per key: round %d of %d\n", round + 1, config.rounds);
        cpu_round(cases, round);
    }
    std::string human = "at human pace (" + std::to_string(config.pause_ms) + " ms between keys)";
    for (const cpu_case& c : cases) case_rows(c, human);
    for (std::size_t i = 0; i + 1 < cases.size(); i += 2)
        window_rows(cases[i], cases[i + 1], human);
}

}  // namespace bench
