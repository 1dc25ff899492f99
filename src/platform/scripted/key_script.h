// The key-script notation that the unit tests, the end-to-end tests and the
// benchmarks share: each character is a tap of its key (a space too: a key that
// no poll tests, which dismisses a story), and "(ds)" presses D and S
// together and holds them for one turn. "sddw(ds)" taps S, D, D and W, then
// holds D and S for a turn. Letters name the same key in either case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mzq {

// The turns of a key script, each the keys that go down together in it (a
// turn of one key is a tap, written with or without parentheses). Header-only, so that the
// end-to-end harness, which drives the real program and links none of the game, reads it too.
inline std::vector<std::string> key_turns(std::string_view notation) {
    std::vector<std::string> turns;
    for (std::size_t i = 0; i < notation.size(); ++i) {
        if (notation[i] != '(') {
            turns.emplace_back(1, notation[i]);
            continue;
        }
        std::size_t end = notation.find(')', i);
        if (end == std::string_view::npos) end = notation.size();
        turns.emplace_back(notation.substr(i + 1, end - i - 1));
        i = end;
    }
    return turns;
}

}  // namespace mzq
