// The whole game, scripted: every level won on every difficulty, each as a
// first clear with its story (15 level runs when all five levels are
// there), with --instant and no frames recorded. A level that is there but
// is not won by its script stops the benchmark with an error.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "chapter1/chapter1.h"
#include "level_scripts.h"
#include "platform/scripted/scripted.h"
#include "shell/console.h"
#include "shell/state.h"

namespace mzq::bench {
namespace {

enum class outcome { won, lost, missing };

// One level run from the level list: its key, the briefing, the level.
outcome run_level(const level_win& w) {
    cs[1] = w.level - 1;
    c[difficulty] = static_cast<std::int32_t>(w.difficulty);
    c[hide_story] = 0;
    scripted_backend con(std::string(1, static_cast<char>('0' + w.level + 3)) + script_of(w));
    con.record_frames(false);
    set_backend(&con);
    bool ran_out = false;
    try {
        ch_case1(con);
    } catch (const input_closed&) {
        ran_out = true;
    }
    set_backend(nullptr);
    if (cs[1] == w.level && !ran_out) return outcome::won;
    // The level list's own wait is the only one: the level never asked for a key.
    if (con.pauses() == 1 && !ran_out) return outcome::missing;
    return outcome::lost;
}

// The saves of the first clears go to a folder of their own.
struct bench_folder {
    bench_folder() {
        home = std::filesystem::current_path();
        dir = std::filesystem::temp_directory_path() /
              ("mzq-bench-game-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        std::filesystem::current_path(dir);
    }
    ~bench_folder() {
        std::filesystem::current_path(home);
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path home, dir;
};

void BM_full_game(benchmark::State& state) {
    bench_folder folder;
    reset_state();
    set_instant(true);
    int levels_won = 0;
    for (auto _ : state) {
        levels_won = 0;
        for (const level_win& w : level_wins) {
            outcome o = run_level(w);
            if (o == outcome::lost) {
                std::fprintf(stderr, "level %d on difficulty %d is not won by its script\n",
                             w.level, static_cast<int>(w.difficulty));
                std::exit(1);
            }
            if (o == outcome::won) ++levels_won;
        }
    }
    state.counters["level_runs"] = levels_won;
}

BENCHMARK(BM_full_game)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mzq::bench
