// Start-up: from starting each program to its login prompt (time, CPU,
// page faults, system calls), the programs taking turns; and the game from
// the login line to its main menu, which waits for the answer to its
// keyboard query, also on a terminal that never answers.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "pty_bench.h"

namespace bench {
namespace {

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
// and timed to its main menu.
startup_figures startup(const mzq::pty::options& how, bool game) {
    session s(how);
    std::size_t end = must_see(s, login_text, 0);
    startup_figures f;
    f.prompt_ms = static_cast<double>(ns_of(s.arrival(end - 1)) - ns_of(s.started())) / 1e6;
    must_see(s, "\n", end);                  // the rest of the prompt
    s.drain(std::chrono::milliseconds(10));  // the program is blocked in its line read by now
    f.cpu_ms = static_cast<double>(cpu_of(s.pid()).cpu_ns) / 1e6;
    f.faults = page_faults(s.pid());
    if (!game) return f;
    std::size_t mark = s.size();
    nanos t0 = now_ns();
    s.send(code_for_level(1) + " 0\r");
    end = settled_after(s, "当前版本", mark);
    f.menu_ms = static_cast<double>(ns_of(s.arrival(end - 1)) - t0) / 1e6;
    return f;
}

// The system calls a program makes from its start (its execve) to its first
// wait for input, a read or poll of its terminal at the login prompt; and
// how many of them set or query a signal's action.
struct call_count {
    int calls = 0, sigactions = 0;
};

// The call's name in an `strace -f -o` line such as
//   1234  rt_sigaction(SIGINT, {sa_handler=...}, NULL, 8) = 0
// and what follows its parenthesis; empty for what is not a call's start
// ("<... read resumed>", "+++ exited with 0 +++").
std::string_view call_name(std::string_view line, std::string_view& args) {
    std::size_t at = line.find_first_not_of("0123456789 ");
    std::size_t paren = line.find('(', at);
    if (at == std::string_view::npos || paren == std::string_view::npos) return {};
    std::string_view name = line.substr(at, paren - at);
    if (name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") != std::string_view::npos) {
        return {};
    }
    args = line.substr(paren + 1);
    return name;
}

bool waits_for_terminal(std::string_view name, std::string_view args) {
    bool waits = name == "read" || name == "poll" || name == "ppoll" || name == "select" ||
                 name == "pselect6";
    return waits && (args.rfind("0,", 0) == 0 || args.rfind("[{fd=0,", 0) == 0 ||
                     args.rfind("1, [0]", 0) == 0);
}

call_count calls_to_first_wait(const program& p) {
    const std::string trace = run_folder() + "/startup-trace.txt";
    {
        session s(under({"strace", "-f", "-qq", "-e", "signal=none", "-o", trace},
                        p.launch({1, 10, 10}, true)));
        settled_after(s, login_text, 0);
        finish(s);
    }
    std::ifstream in(trace);
    call_count n;
    bool started = false;
    for (std::string line; std::getline(in, line);) {
        std::string_view args;
        std::string_view name = call_name(line, args);
        if (name.empty()) continue;
        started = started || name == "execve";
        if (!started) continue;
        if (waits_for_terminal(name, args)) {
            std::filesystem::remove(trace);
            return n;
        }
        ++n.calls;
        if (name == "rt_sigaction") ++n.sigactions;
    }
    fail(std::string(p.name) + ": strace saw no wait for input in " + trace);
}

std::string calls_cell(const call_count& n) {
    return std::to_string(n.calls) + " (" + std::to_string(n.sigactions) + ")";
}

startup_figures startup(const program& p) {
    return startup(p.launch({1, 10, 10}, true), p.game);
}

// Median start-up of each program, the programs taking turns.
// prompt: every sample's start-up to the prompt, in the order taken.
void startups(const program* const (&programs)[3], int samples, startup_figures (&median)[3],
              std::vector<double> (&prompt)[3]) {
    std::vector<double> cpu[3], faults[3], menu[3];
    for (int i = 0; i < samples; ++i) {
        for (int p = 0; p < 3; ++p) {
            startup_figures f = startup(*programs[p]);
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

// The ratio of the game's start-up to the floor's in rounds of ten samples
// each, for its spread.
spread ratio_to_floor(const std::vector<double> (&prompt)[3]) {
    std::vector<double> ratios;
    for (std::size_t at = 0; at + 10 <= prompt[0].size(); at += 10) {
        auto round_of = [&](int p) {
            return median_of({prompt[p].begin() + static_cast<std::ptrdiff_t>(at),
                              prompt[p].begin() + static_cast<std::ptrdiff_t>(at + 10)});
        };
        ratios.push_back(round_of(0) / round_of(1));
    }
    return spread_of(ratios);
}

}  // namespace

void startup_part() {
    std::fprintf(stderr, "start-up\n");
    const program* const started[3] = {&the_game, &the_floor, &the_naive};
    startup_figures start[3];
    std::vector<double> prompt[3];
    startups(started, config.startups, start, prompt);
    spread ratio_spread = ratio_to_floor(prompt);
    double silent = startup(mute(the_game.launch({1, 10, 10}, true)), true).menu_ms;
    row("start-up to the login prompt, median ms", fmt("%.2f", start[0].prompt_ms), "",
        fmt("%.2f", start[1].prompt_ms), fmt("%.2f", start[2].prompt_ms),
        "≤ 1.1× floor (" + spread_cell(ratio_spread, "%.2f") + "×, rounds of 10)",
        prompt[0].size() < 10 ? "" : at_most(ratio_spread, 1.1));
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
    const call_count game_calls = calls_to_first_wait(the_game);
    row("system calls from start to the first wait for input (of them setting or asking a "
        "signal's action)",
        calls_cell(game_calls), "", calls_cell(calls_to_first_wait(the_floor)),
        calls_cell(calls_to_first_wait(the_naive)), "≤ 80", met(game_calls.calls <= 80));
}

}  // namespace bench
