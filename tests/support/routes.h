// Walking routes through the five levels' maps and the scripts that win
// each level, in the key-script notation (platform/scripted/key_script.h):
// each character a tap, "(ds)" D and S held together for one turn, a space
// a key that no poll tests, which dismisses a story. The unit tests, the
// end-to-end tests and the benchmarks all walk these. Cells are (row,
// column) of the level's map.
#pragma once

#include <cstdlib>
#include <string>
#include <string_view>

namespace mzq::routes {

inline std::string repeat(std::string_view s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Level 1: the door at (8, 1), the key's spots (1, 8), (6, 1) and (1, 2),
// and on normal and hard the drop point (7, 5) that the door throws the
// player to.
namespace level1 {
inline const std::string to_door = "sssdddddsddssaaasaaaa";        // start to the door
inline const std::string door_to_key1 = "ddddwdddwwwwww";          // to (1, 8)
inline const std::string key1_to_key2 = "ssssssaaawaaaa";          // to (6, 1)
inline const std::string key2_to_door = "ddddssaaaa";              // back to the door
inline const std::string key2_to_key3 = "ddddsdddwwwwwwaaaaaa";    // to (1, 2)
inline const std::string key3_to_door = "asssdddddsddssaaasaaaa";  // back to the door
inline const std::string straight_back = "saaaa";                  // the drop point to the door
// Easy is won at the door while the key runs; normal and hard by walking
// straight back.
inline const std::string key_flown_twice = to_door + door_to_key1 + key1_to_key2;
inline const std::string easy_win = key_flown_twice + key2_to_door;
inline const std::string win = to_door + straight_back;
}  // namespace level1

// Level 2: task 1 passed by the look-alike wall above the start (easy) or
// down the fake walls to (9, 1) (normal, hard); task 2 by /tp (easy,
// normal) or /kill (hard), both to (9, 10) before the door; then D into the
// hole (easy, normal) or S through the door (hard). Each pass tells a story.
namespace level2 {
inline const std::string task1_easy = "w ";
inline const std::string task1_normal = "ssssssss ";
inline const std::string tp = "t ";
inline const std::string kill = "kill ";
inline const std::string easy_task3 = task1_easy + tp;
inline const std::string normal_task3 = task1_normal + tp;
inline const std::string hard_task3 = task1_normal + kill;
inline const std::string easy_win = easy_task3 + "d";
inline const std::string normal_win = normal_task3 + "d";
inline const std::string hard_win = hard_task3 + "s ";
}  // namespace level2

// Level 3: the good sweet (3, 1), the bad sweet that eating it puts on
// (8, 4), the stone or monster on (10, 1), the flower (6, 10), the trap door
// (1, 10), and on normal and hard the counter cell (1, 3) whose passage
// (1, 4) opens after the pushes.
namespace level3 {
inline const std::string eat_sweet = "ss ";  // easy: onto the good sweet, its story dismissed
inline const std::string sweet_to_beside_stone = "sddsdddssssaaaas";  // to (10, 2)
inline const std::string sweet_to_stone = sweet_to_beside_stone + "a";
inline const std::string sweet_to_bad_sweet = "sddsdsss";
inline const std::string start_to_trap_door = "ddssssdddsddddwwwww";  // easy, over the flower
inline const std::string to_counter = "dd";
inline const std::string passage_to_monster = "dddssaaaassdddssssaaaasa";
inline const std::string passage_to_flower = "dddssaaaassdddsdddd";
inline const std::string flower_to_monster = "aaaasaassaasa";
inline const std::string flower_to_trap_door = "wwwww";
// Normal and hard: onto the counter, the pushes that open the passage (the
// last one walks into it), on to the monster.
inline std::string to_monster(int pushes) {
    return to_counter + repeat("d", pushes) + passage_to_monster;
}
inline const std::string easy_to_stone = eat_sweet + sweet_to_stone;

// On hard a start draws the flower count, then the pushes, with rand().
struct draws {
    int flowers, pushes;
};
// What a start draws after srand(seed); seeds the generator again, so that
// the level then draws the same.
inline draws seeded(unsigned seed) {
    std::srand(seed);
    draws d{};
    d.flowers = std::rand() % 9 + 1;
    d.pushes = std::rand() % 9 + 1;
    std::srand(seed);
    return d;
}
// The code that opens the door on hard: 1, the pushes, the flowers.
inline int hard_code(draws d) {
    return 100 + 10 * d.pushes + d.flowers;
}
}  // namespace level3

// Level 4: the player starts on (7, 9), the television is on (7, 11) and
// the door on (7, 1).
namespace level4 {
inline const std::string stop_walls = "113";  // easy: keys 1, 1, 3
inline const std::string to_door = repeat("a", 8);
inline const std::string remove_character = "dde2ak";  // normal: TV on, answer 2, K on 喵喵
inline const std::string pass_spikes = "dd" + repeat("e", 5);  // hard: wait on the television
inline const std::string easy_win = stop_walls + to_door + " ";
inline const std::string normal_win = remove_character + " ";
inline const std::string hard_win = pass_spikes + " ";
}  // namespace level4

// Level 5: the torch (8, 1), the key it brings out (1, 10), the door (1, 28)
// behind the wall (2, 28) that the key opens, and the monster's corridor,
// column 10 from row 5 down.
namespace level5 {
inline const std::string to_torch = "sssdddssssaaa";
inline const std::string torch_to_key = "dddwwwwwdddwwddd";
inline const std::string key_to_corridor = "aaassdsdds";       // to (5, 10): wakes it
inline const std::string start_to_corridor = "ddddddssdsdds";  // the same, without the torch
inline const std::string key_to_door_quietly = "aaassdsddwdwdwddddssssdddwwwdddddsssddwwddww";
// From (5, 10) with the monster awake, to the door before it catches up.
inline const std::string chase_to_door = "ddw(dw)d(ds)d(ds)(ds)(ds)d(dw)d(dw)(dw)dsdd(dw)d(dw)w";
// The same chase, turned so that the monster climbs column 28 through the door.
inline const std::string chase_erasing_door = "ddw(dw)d(ds)d(ds)(ds)(ds)d(dw)d(dw)(dw)dsddw(dw)ww";
// The same chase, ending next to the monster pinned in column 28 at (8, 28).
inline const std::string chase_to_right_border =
    "ddw(dw)d(ds)d(ds)(ds)(ds)d(dw)d(dw)(dw)dsd(ds)(ds)(ds)";
// Torch, key and door without waking the monster; or outrunning it.
inline const std::string quiet_win = to_torch + torch_to_key + key_to_door_quietly + " ";
inline const std::string chase_win =
    to_torch + torch_to_key + key_to_corridor + chase_to_door + " ";
}  // namespace level5

}  // namespace mzq::routes
