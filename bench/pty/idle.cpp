// CPU time and wake-ups while the programs wait for input: the game at its
// main menu (a key) and at its login prompt (a line), the references at
// their first frame (a key), all in the same window of time.
#include <unistd.h>

#include <cstdio>

#include "pty_bench.h"

namespace bench {
namespace {

struct idle_figures {
    double cpu_ms = 0;
    long long wakeups = 0;
};

// idle[0..3]: the game at the menu, the floor, the naive redraw, the game
// at the prompt.
void measure_idle(int seconds, idle_figures (&idle)[4]) {
    const level_run lv{1, 10, 10};
    session g(the_game.launch(lv, true)), f(the_floor.launch(lv, true)),
        n(the_naive.launch(lv, true)), line(the_game.launch(lv, true));
    log_in(g, the_game, code_for_level(1));
    log_in(f, the_floor, "0an");
    log_in(n, the_naive, "0an");
    must_see(line, "\n", must_see(line, login_text, 0));
    session* sessions[] = {&g, &f, &n, &line};
    // Each is blocked in its wait by now.
    for (session* s : sessions) s->drain(std::chrono::milliseconds(200));
    cpu_use before[4];
    for (int i = 0; i < 4; ++i) before[i] = cpu_of(sessions[i]->pid());
    nanos end = now_ns() + static_cast<nanos>(seconds) * 1000000000;
    while (now_ns() < end) ::usleep(100000);
    for (int i = 0; i < 4; ++i) {
        cpu_use after = cpu_of(sessions[i]->pid());
        idle[i].cpu_ms = static_cast<double>(after.cpu_ns - before[i].cpu_ns) / 1e6;
        idle[i].wakeups = after.switches - before[i].switches;
        if (sessions[i]->drain(std::chrono::milliseconds(1)))
            fail("output while waiting for input");
    }
}

}  // namespace

void idle_part() {
    std::fprintf(stderr, "idle: %d s\n", config.idle_seconds);
    idle_figures idle[4];
    measure_idle(config.idle_seconds, idle);
    auto cell = [](const idle_figures& f) {
        return fmt("%.3f", f.cpu_ms) + " (" + std::to_string(f.wakeups) + ")";
    };
    auto none = [](const idle_figures& f) { return f.cpu_ms < 0.5 && f.wakeups == 0; };
    std::string span = std::to_string(config.idle_seconds) + " s";
    row("CPU while waiting for a key (main menu), " + span + ", ms (wake-ups)", cell(idle[0]), "",
        cell(idle[1]), cell(idle[2]), "0", met(none(idle[0])));
    row("CPU while waiting for a line (login prompt), " + span + ", ms (wake-ups)", cell(idle[3]),
        "", "", "", "0", met(none(idle[3])));
}

}  // namespace bench
