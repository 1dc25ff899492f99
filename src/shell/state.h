// The game's global state. It lives for the whole run, starts from the same
// values on every run, and only the save code carries any of it to the next.
#pragma once

#include <cstdint>
#include <string>

namespace mzq {

// c: the settings words and the five level maps, one word per cell, row by row.
extern std::int32_t c[960];

// Words of c. The settings are written only by the control console.
constexpr int difficulty = 1;       // a difficulty_level (initially normal)
constexpr int hide_story = 2;       // 0 story texts shown, 1 hidden
constexpr int show_all_levels = 3;  // 0 locked levels listed without names, 1 with

// The values of c[difficulty].
enum class difficulty_level : std::int32_t { easy = 1, normal = 2, hard = 3 };
// The difficulty in force, c[difficulty] by name. The levels and the level
// briefings read it each time a rule depends on it.
difficulty_level current_difficulty();

// Map offsets in c. Nobody writes the maps; levels play on working copies.
constexpr int map1 = 16;   // 10 x 10
constexpr int map2 = 128;  // 12 x 12
constexpr int map3 = 272;  // 12 x 12
constexpr int map4 = 416;  // 15 x 15 (in 240 words)
constexpr int map5 = 656;  // 10 x 30

// The coin count, a multiple of 10 from 0 to 250. Written only by the start-up
// dialogue, from the typed save code.
extern std::int32_t coin;
// Achievement flags (1 = earned): ac[0] "数学天才!" (start-up dialogue, level 4),
// ac[1] "极限拉扯I" (start-up dialogue, level 5 won during the chase).
extern std::int32_t ac[2];
// cs[1] is the chapter-1 progress, 0-5 levels cleared (start-up dialogue and
// first-clear updates); cs[0] and cs[2] are never read.
extern std::int32_t cs[3];
// The first line of the news file; written only by the start-up dialogue.
extern std::string content;

// The save code's alphabets: coins, progress and achievement bits.
extern const std::string C_O_I_N;
extern const std::string CN1;
extern const std::string ac_SET;

// Puts every global back to its start-of-run value. Only tests call it.
void reset_state();

}  // namespace mzq
