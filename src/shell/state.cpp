// The game's global state and its initial values; see state.h.
#include "shell/state.h"

#include <algorithm>
#include <iterator>

namespace mzq {
namespace {

// The maps as the game defines them, one row per line.
constexpr std::int32_t initial_map1[10 * 10] = {
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  //
    1, 0, 0, 0, 0, 0, 0, 0, 0, 1,  //
    1, 0, 1, 1, 1, 1, 1, 1, 0, 1,  //
    1, 0, 1, 1, 1, 1, 1, 1, 0, 1,  //
    1, 0, 0, 0, 0, 0, 0, 1, 0, 1,  //
    1, 1, 1, 1, 1, 1, 0, 0, 0, 1,  //
    1, 0, 0, 0, 0, 0, 1, 1, 0, 1,  //
    1, 1, 1, 1, 1, 0, 0, 0, 0, 1,  //
    1, 2, 0, 0, 0, 0, 1, 1, 1, 1,  //
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  //
};

// Twelve words per row; placed at map2 = 128, it ends at 272, where map3 begins, so maps 2 to 4
// sit back to back in c.
constexpr std::int32_t initial_map2[12 * 12] = {
    1, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  //
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,  //
    1, 9, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1,  //
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,  //
    1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  //
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,  //
    1, 9, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1,  //
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,  //
    1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  //
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3,  //
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1,  //
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  //
};

constexpr std::int32_t initial_map3[12 * 12] = {
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  //
    1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 2, 1,  //
    1, 0, 1, 0, 1, 1, 1, 0, 0, 1, 0, 1,  //
    1, 3, 1, 0, 0, 0, 0, 0, 1, 1, 0, 1,  //
    1, 0, 0, 0, 1, 1, 1, 0, 1, 1, 0, 1,  //
    1, 1, 1, 0, 0, 0, 0, 1, 0, 1, 0, 1,  //
    1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 5, 1,  //
    1, 1, 1, 1, 0, 0, 0, 1, 1, 1, 0, 1,  //
    1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 0, 1,  //
    1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1,  //
    1, 0, 0, 1, 1, 0, 1, 0, 1, 1, 1, 1,  //
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  //
};

// Its 225 words fill the first part of the 240 words that state.h gives map4; words 641 to 655
// stay at the zero that reset_state() fills in first.
constexpr std::int32_t initial_map4[15 * 15] = {
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  //
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,  //
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,  //
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,  //
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,  //
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,  //
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,  //
    1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 1,  //
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,  //
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,  //
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,  //
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,  //
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,  //
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,  //
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  //
};

// Ten rows of 30 words; placed at 656, the last word lands at 955, inside c's 960.
constexpr std::int32_t initial_map5[10 * 30] = {
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  //
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1, 1, 1, 0, 1, 0, 1, 2, 1,  //
    1, 0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1, 1,  //
    1, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 0, 0, 0, 1,  //
    1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 1, 1, 1, 0, 1, 0, 1, 0, 1,  //
    1, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1,  //
    1, 1, 0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 1, 1, 0, 0, 0, 0, 1, 1,  //
    1, 1, 1, 1, 0, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 0, 1, 0, 1, 0, 1, 1, 0, 1, 0, 0, 0, 1,  //
    1, 3, 0, 0, 0, 1, 1, 0, 0, 0, 5, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 1, 1, 1,  //
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  //
};

// N is taken from the array's own type, so each map copies exactly its rows times columns, with no
// size to keep in step by hand.
template <std::size_t N>
void place(const std::int32_t (&map)[N], int offset) {
    std::copy(std::begin(map), std::end(map), c + offset);
}

}  // namespace

// Word 1 to word 3 are the settings; the first map begins at word 16.
std::int32_t c[960];
std::int32_t coin = 0;
std::int32_t ac[2] = {0, 0};
std::int32_t cs[3] = {0, 0, 0};

// Any 26 distinct printable characters serve the coins, as long as writing and
// reading share the table.
const std::string C_O_I_N = "KqZ7mXb2RtwP9hJc4VyLg8NdFs";
// out() indexes this by the progress, so progress 0 to 5 writes one of these six characters.
// progress_of() reads them back: '0' gives 0, 'a' to 'c' give 1 to 3 (the character minus 96), 'p'
// gives 4 and 'f' gives 5.
const std::string CN1 = "0abcpf";
// ac_change() uses positions 0 to 3 only (ac[0] plus twice ac[1]). char_change() accepts all
// sixteen and takes bits 0 and 1 of the position: 'B', at position 11, sets both flags.
const std::string ac_SET = "0123456789ABCDEF";
std::string content;

// The cast checks nothing; the control console writes only the values 1, 2 and 3 here.
difficulty_level current_difficulty() {
    return static_cast<difficulty_level>(c[difficulty]);
}

// The fill comes first so that every word no map or setting covers, such as 116 to 127, is zero
// again.
void reset_state() {
    std::fill(std::begin(c), std::end(c), 0);
    c[difficulty] = static_cast<std::int32_t>(difficulty_level::normal);
    c[hide_story] = 0;
    c[show_all_levels] = 0;
    place(initial_map1, map1);
    place(initial_map2, map2);
    place(initial_map3, map3);
    place(initial_map4, map4);
    place(initial_map5, map5);
    coin = 0;
    ac[0] = ac[1] = 0;
    cs[0] = cs[1] = cs[2] = 0;
    content.clear();
}

// c holds its initial values from the start of the program. Defined after
// content, which reset_state() touches, so that it is built first.
namespace {
// Its constructor runs reset_state() while this file's globals are initialised, before main()
// starts.
struct initial_state {
    initial_state() { reset_state(); }
} const initialise_state;
}  // namespace

}  // namespace mzq
