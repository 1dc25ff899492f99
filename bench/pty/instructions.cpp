// The game's own instructions per move, as callgrind counts them (the same
// on a loaded machine as on a quiet one), in a small and a large window.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "pty_bench.h"

namespace bench {
namespace {

// The game's instructions for its whole run to the level's first frame and
// through a number of moves.
long long game_instructions(const level_run& lv, int moves) {
    std::string counts = run_folder() + "/callgrind.out";
    std::filesystem::remove(counts);
    session s(under({"valgrind", "--tool=callgrind", "--callgrind-out-file=" + counts},
                    the_game.launch(lv, true)));
    log_in(s, the_game, code_for_level(lv.level));
    enter_level(s, lv.level);
    for (int i = 0; i < moves; ++i) {
        std::size_t mark = s.size();
        s.send(std::string(1, move_key(i)));
        settled(s, mark, 30);
    }
    finish(s, 60);  // the end of input ends the game; callgrind writes its counts
    std::ifstream in(counts);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("summary: ", 0) == 0) return std::atoll(line.c_str() + 9);
    }
    fail("callgrind left no counts in " + counts);
}

// The most instructions a move may take on a level: 12,000 on level 1 (a
// third of what drawing every cell as text cost), 25,000 on level 5 and
// the others.
double instructions_goal(int level) {
    return level == 1 ? 12000 : 25000;
}

}  // namespace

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
        const double goal = instructions_goal(grid.level);
        const double change = (per_move[1] / per_move[0] - 1) * 100;
        const std::string name = "level " + std::to_string(grid.level);
        row("instructions per move (callgrind), " + name + ", " + window_name(wins[0]) + " → " +
                window_name(wins[1]),
            fmt("%.0f", per_move[0]) + " → " + fmt("%.0f", per_move[1]), "", "", "",
            "≤ " + fmt("%.0f", goal) + " in both windows",
            met(per_move[0] <= goal && per_move[1] <= goal));
        row("the same, " + name + ", the larger window against the smaller",
            fmt("%+.1f", change) + " %", "", "", "", "± 5 %", met(std::abs(change) <= 5));
    }
}

}  // namespace bench
