// Key scripts that win each level on each difficulty with its story shown
// (a level's first clear), and one single step per level for the frame
// benchmarks. Plain bytes are taps, "(ds)" holds D and S together for one
// turn; " " dismisses a story or an ending; "137\n" is a typed line.
#pragma once

#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/scripted/scripted.h"

namespace mzq::bench {

inline std::string times(std::string_view s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Level 1: on easy, chase the key twice and go to the door while it runs;
// on normal and hard, walk straight back to the door after it throws you out.
inline const std::string l1_to_door = "sssdddddsddssaaasaaaa";
inline const std::string l1_easy = " " + l1_to_door +
                                   "ddddwdddwwwwww"  // the door to the key
                                   "ssssssaaawaaaa"  // after it
                                   "ddddssaaaa";     // back to the door
inline const std::string l1_normal = " " + l1_to_door + "saaaa";

// Level 2: the first rule passed by the look-alike wall (easy) or the fake
// walls (normal, hard), /tp or /kill to the door, then the hole (easy,
// normal) or the door on hard, whose rule is the wrongly coloured one.
inline const std::string l2_easy = " w t d";
inline const std::string l2_normal = " ssssssss t d";
inline const std::string l2_hard = " ssssssss kill s ";

// Level 3: the sweet and the stone (easy), or the hidden passage pushed open
// and the monster (normal: 7 pushes, code 137 in any order; hard: the drawn
// pushes, the flower count, code 1, pushes, flowers).
inline const std::string l3_easy = "  ss sddsdddssssaaaasa137\n ";
inline const std::string l3_normal = "  dd" + times("d", 7) + "dddssaaaassdddssssaaaasa137\n ";
// Level 3 on hard draws its pushes and flowers with rand(): seeds it, and
// seeds it again so that the level draws the same.
inline std::string l3_hard(unsigned seed) {
    std::srand(seed);
    int flowers = std::rand() % 9 + 1;
    int pushes = std::rand() % 9 + 1;
    std::srand(seed);
    return "  dd" + times("d", pushes) + "dddssaaaassdddsdddd" + "aaaasaassaasa" +
           std::to_string(100 + 10 * pushes + flowers) + "\n ";
}

// Level 4: stop the walls with 1 1 3 and walk to the door (easy), remove
// the television's character (normal), pass the spikes in its column (hard).
inline const std::string l4_easy = " 113" + times("a", 8) + " ";
inline const std::string l4_normal = " dde2ak ";
inline const std::string l4_hard = " dd" + times("e", 5) + " ";

// Level 5: torch, key and door without waking the monster; on hard the
// monster is woken and outrun.
inline const std::string l5_to_key = " sssdddssssaaadddwwwwwdddwwddd";
inline const std::string l5_quiet = l5_to_key + "aaassdsddwdwdwddddssssdddwwwdddddsssddwwddww ";
inline const std::string l5_chase =
    l5_to_key + keys(
                    "aaassdsdds"
                    "ddw(dw)d(ds)d(ds)(ds)(ds)d(dw)d(dw)(dw)dsdd(dw)d(dw)w ");

struct level_win {
    int level;       // 1 to 5
    int difficulty;  // 1 easy, 2 normal, 3 hard
    std::string keys;
};

// Every level on every difficulty; a level-3 hard run seeds rand().
inline const level_win level_wins[] = {
    {1, 1, l1_easy},   {1, 2, l1_normal}, {1, 3, l1_normal}, {2, 1, l2_easy},  {2, 2, l2_normal},
    {2, 3, l2_hard},   {3, 1, l3_easy},   {3, 2, l3_normal}, {3, 3, ""},       {4, 1, l4_easy},
    {4, 2, l4_normal}, {4, 3, l4_hard},   {5, 1, l5_quiet},  {5, 2, l5_quiet}, {5, 3, l5_chase},
};

// The script of a run (a level-3 hard run seeds rand() for it).
inline std::string script_of(const level_win& w) {
    return w.level == 3 && w.difficulty == 3 ? l3_hard(9) : w.keys;
}

// One step from each level's start that moves the player.
inline char first_step(int level) {
    return level == 4 ? 'a' : 'd';
}

}  // namespace mzq::bench
