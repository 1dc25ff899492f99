// The naive redraw: at each key it clears the screen, then writes every
// cell with its own colour escape in its own write call (a flush per
// glyph), and ends the frame with a colour reset. What the one-write frame
// is measured against.
#include <string>

#include "ref_frame.h"

namespace {

void draw(const ref::maze_size& s, int prow, int pcol) {
    ref::put("\x1b[2J\x1b[H");
    ref::put(std::string("\x1b[95m") + ref::status_text + "\r\n\r\n");
    for (int row = 0; row < s.rows; ++row) {
        for (int col = 0; col < s.cols; ++col) {
            ref::glyph g = ref::cell_at(s, row, col, prow, pcol);
            std::string piece = "\x1b[" + std::to_string(g.sgr) + "m" + g.text;
            if (col == s.cols - 1) piece += "\r\n";
            ref::put(piece);
        }
    }
    ref::put("\x1b[m");
}

}  // namespace

int main(int argc, char** argv) {
    const ref::maze_size s = ref::size_of(argc, argv);
    ref::login();
    ref::enter_game_screen();
    int prow = 1, pcol = 1;
    for (;;) {
        draw(s, prow, pcol);
        ref::step(s, ref::next_key(), prow, pcol);
    }
}
