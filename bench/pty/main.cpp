// pty_bench: the real game in a pseudo-terminal, measured beside three
// reference programs in the same run:
//   same bytes  the bytes the game sent for each key, recorded in one run of
//               the game and replayed in one write call per key: the
//               reference for time and CPU, since it sends what the game sends
//   floor       the same maze frame composed whole and sent in one write call
//   naive       a redraw that clears and writes every glyph with its own
//               colour escape in its own write call
// The floor and the naive redraw send other bytes than the game, so they are
// shown for bytes and write calls only, never in a verdict on time. Each
// part (a file of its own) measures and adds rows to one markdown table,
// with each goal and a verdict only where the spread of the rounds allows
// one.
//
// The harness plays a plain terminal: it answers the DA1 query (as every
// terminal does) and not the kitty one. A frame has settled when the
// program has written and waits for its next key again. Anything that does
// not behave (a frame that never settles, output while waiting, a move that
// draws no player) stops the run with an error.
//
// Options (each takes a value): --levels 1,5  --moves 200  --idle 10
// --startups 60  --rounds 7  --keys 12  --pause-ms 100
// --parts moves,cpu,instructions,idle,startup,pacing  --realtime 1  --cpu 0
// --game PATH (another build of the game).
#include <sched.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "pty_bench.h"

namespace {

using namespace bench;

// The parts, in the order they run and their rows appear.
const struct {
    const char* name;
    void (*run)();
} parts[] = {
    {"moves", moves_part}, {"cpu", cpu_part},         {"instructions", instructions_part},
    {"idle", idle_part},   {"startup", startup_part}, {"pacing", pacing_part},
};

void parse(int argc, char** argv) {
    for (int i = 1; i < argc; i += 2) {
        std::string opt = argv[i];
        if (i + 1 >= argc) fail("option " + opt + " wants a value");
        std::string value = argv[i + 1];
        int v = std::atoi(value.c_str());
        if (opt == "--levels")
            config.levels = value;
        else if (opt == "--parts")
            config.parts = value;
        else if (opt == "--game")
            config.game = value;
        else if (opt == "--moves")
            config.moves = v;
        else if (opt == "--rounds")
            config.rounds = std::max(v, 1);
        else if (opt == "--keys")
            config.keys = std::max(v, 2);
        else if (opt == "--pause-ms")
            config.pause_ms = std::max(v, 0);
        else if (opt == "--cpu")
            config.cpu = v;
        else if (opt == "--realtime")
            config.realtime = v != 0;
        else if (opt == "--idle")
            config.idle_seconds = v;
        else if (opt == "--startups")
            config.startups = v;
        else
            fail("unknown option " + opt);
    }
}

// A fixed real-time priority (inherited by every program started) keeps
// the figures apart from whatever else the machine runs; the programs
// block in the kernel while they wait, so nothing else starves.
bool run_realtime() {
    sched_param rt{};
    rt.sched_priority = 10;
    return config.realtime && ::sched_setscheduler(0, SCHED_FIFO, &rt) == 0;
}

// On one CPU (inherited too) every program finds the caches as the harness
// and the other programs left them, never as a process on another CPU left
// them: the rounds agree far better.
bool pin_to_cpu() {
    if (config.cpu < 0) return false;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(config.cpu, &one);
    return ::sched_setaffinity(0, sizeof one, &one) == 0;
}

void print_table(bool realtime, bool pinned) {
    std::printf(
        "Scheduling: %s, %s. %d moves per level and program, %d under strace. CPU per "
        "key: %d rounds of %d keys per program, the median of each round's keys; "
        "shown as the median of the rounds (the range of the rounds, the lowest and "
        "the highest left out from five rounds on).\n\n",
        realtime ? "SCHED_FIFO priority 10" : "normal priority",
        pinned ? ("CPU " + std::to_string(config.cpu)).c_str() : "any CPU", config.moves,
        config.traced_moves, config.rounds, config.keys);
    std::printf(
        "| figure | mzq | same bytes (one write) | floor (whole frame, one write) "
        "| naive redraw | goal | |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    for (const std::string& line : table()) std::printf("%s\n", line.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    parse(argc, argv);
    ::signal(SIGPIPE, SIG_IGN);
    bool realtime = run_realtime();
    bool pinned = pin_to_cpu();
    try {
        for (const auto& part : parts) {
            if (config.parts.find(part.name) != std::string::npos) part.run();
        }
    } catch (const std::exception& e) {
        fail(e.what());
    }
    print_table(realtime, pinned);
    return 0;
}
