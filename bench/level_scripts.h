// Key scripts that win each level on each difficulty with its story shown
// (a level's first clear), built from the shared walking routes, and one
// single step per level for the frame benchmarks. A script starts with the
// space that dismisses the level's intro; "137\n" is a typed line.
#pragma once

#include <string>

#include "platform/scripted/scripted.h"
#include "shell/state.h"
#include "support/routes.h"

namespace mzq::bench {

struct level_win {
    int level;  // 1 to 5
    difficulty_level difficulty;
    std::string keys;
};

// Level 3 on hard draws its pushes and flowers with rand(): seeds it (and
// seeds it again, so that the level draws the same) and types its code.
inline std::string level3_hard_win(unsigned seed) {
    using namespace routes::level3;
    const draws d = seeded(seed);
    return " " + to_counter + routes::repeat("d", d.pushes) + passage_to_flower +
           flower_to_monster + std::to_string(hard_code(d)) + "\n ";
}

// Every level on every difficulty; a level-3 hard run seeds rand() when its
// script is made (script_of).
inline const level_win level_wins[] = {
    {1, difficulty_level::easy, " " + routes::level1::easy_win},
    {1, difficulty_level::normal, " " + routes::level1::win},
    {1, difficulty_level::hard, " " + routes::level1::win},
    {2, difficulty_level::easy, " " + routes::level2::easy_win},
    {2, difficulty_level::normal, " " + routes::level2::normal_win},
    {2, difficulty_level::hard, " " + routes::level2::hard_win},
    {3, difficulty_level::easy, " " + routes::level3::easy_to_stone + "137\n "},
    {3, difficulty_level::normal, " " + routes::level3::to_monster(7) + "137\n "},
    {3, difficulty_level::hard, ""},
    {4, difficulty_level::easy, " " + routes::level4::easy_win},
    {4, difficulty_level::normal, " " + routes::level4::normal_win},
    {4, difficulty_level::hard, " " + routes::level4::hard_win},
    {5, difficulty_level::easy, " " + routes::level5::quiet_win},
    {5, difficulty_level::normal, " " + routes::level5::quiet_win},
    {5, difficulty_level::hard, " " + routes::level5::chase_win},
};

// The script of a run, as the scripted console reads it.
inline std::string script_of(const level_win& w) {
    return keys(w.level == 3 && w.difficulty == difficulty_level::hard ? level3_hard_win(9)
                                                                       : w.keys);
}

// One step from each level's start that moves the player.
inline char first_step(int level) {
    return level == 4 ? 'a' : 'd';
}

}  // namespace mzq::bench
