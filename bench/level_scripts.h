// Key scripts that win each level on each difficulty with its story shown
// (a level's first clear), and one single step per level for the frame
// benchmarks. Plain bytes are taps; " " dismisses a story or an ending.
#pragma once

#include <string>

namespace mzq::bench {

struct level_win {
    int level;       // 1 to 5
    int difficulty;  // 1 easy, 2 normal, 3 hard
    std::string keys;
};

// Level 1: on easy, chase the key twice and go to the door while it runs;
// on normal and hard, walk straight back to the door after it throws you out.
inline const std::string l1_to_door = "sssdddddsddssaaasaaaa";
inline const std::string l1_key_flown_twice = l1_to_door +
                                              "ddddwdddwwwwww"   // the door to the key
                                              "ssssssaaawaaaa";  // and after it
inline const std::string l1_easy = " " + l1_key_flown_twice + "ddddssaaaa";
inline const std::string l1_normal = " " + l1_to_door + "saaaa";

// Level 2: the first rule passed by the look-alike wall (easy) or the fake
// walls (normal, hard), /tp or /kill to the door, then the hole (easy,
// normal) or the door on hard, whose rule is the wrongly coloured one.
inline const std::string l2_easy = " w t d";
inline const std::string l2_normal = " ssssssss t d";
inline const std::string l2_hard = " ssssssss kill s ";

inline const level_win level_wins[] = {
    {1, 1, l1_easy}, {1, 2, l1_normal}, {1, 3, l1_normal},
    {2, 1, l2_easy}, {2, 2, l2_normal}, {2, 3, l2_hard},
};

// One step from each level's start that moves the player.
inline char first_step(int level) {
    return level == 4 ? 'a' : 'd';
}

}  // namespace mzq::bench
