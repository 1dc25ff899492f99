// The floor: at each key it composes the whole maze frame (clear, status
// line, every cell with a colour escape where the colour changes) and sends
// it in one write call in synchronized output. What a key costs on this
// machine when a program does the least it can in a single write.
#include <string>

#include "ref_frame.h"

namespace {

void draw(const ref::maze_size& s, int prow, int pcol) {
    std::string out = "\x1b[?2026h\x1b[0m\x1b[37;40m\x1b[2J\x1b[1;1H\x1b[95;40m";
    out += ref::status_text;
    int pen = 95;
    for (int row = 0; row < s.rows; ++row) {
        out += "\x1b[" + std::to_string(row + 3) + ";1H";
        for (int col = 0; col < s.cols; ++col) {
            ref::glyph g = ref::cell_at(s, row, col, prow, pcol);
            if (g.sgr != pen && g.text[0] != ' ') {
                out += "\x1b[" + std::to_string(g.sgr) + ";40m";
                pen = g.sgr;
            }
            out += g.text;
        }
    }
    out += "\x1b[?2026l";
    ref::put(out);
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
