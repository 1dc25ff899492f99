// Helpers for playing a screen from a key script and reading what it showed:
// the frame at the last key wait, grid rows as text and as glyph colours,
// and story texts laid out the way the typewriter writes them.
#pragma once

#include <string>

#include "chapter1/chapter1.h"
#include "unit/fixture.h"

namespace mzq::test {

class play_test : public game_test {
  protected:
    // The settings and progress an attempt starts from; stories hidden unless asked.
    static void start_with(int progress, int diff, int hide = 1) {
        cs[1] = progress;
        c[difficulty] = diff;
        c[hide_story] = hide;
    }
    // Plays the screen with these keys; true if it returned before they ran out.
    bool play(void (*screen_fn)(handle), const std::string& keys) {
        script(keys);
        return !run_to_end([&] { screen_fn(con()); });
    }
    // The screen as it stood at the last key wait.
    const screen& last_frame() { return con().frames().back(); }
};

// n floor cells: two spaces each.
inline std::string sp(int n) {
    return std::string(static_cast<std::size_t>(2 * n), ' ');
}

// The colour of each two-column cell of a row, one hex digit per cell, with
// '.' for a blank (floor) cell.
inline std::string glyph_colors(const screen& s, int row, int cells) {
    std::string out;
    for (int k = 0; k < cells; ++k) {
        const cell& at = s.at(row, 2 * k);
        out += at.ch == U' ' ? '.' : "0123456789abcdef"[at.color & 15];
    }
    return out;
}

// A story as the typewriter lays it out: every space starts a new line.
inline std::string layout(std::string story) {
    for (char& ch : story) {
        if (ch == ' ') ch = '\n';
    }
    return story;
}

}  // namespace mzq::test
