// The frame as it was written: the text, cells and colours since the last
// clear. A console keeps it beside its screen model so that it can lay the
// frame out again in a screen of another size when the window is resized:
// rows wider than the new width wrap there, as the terminal wraps them, and
// rows that were wrapped come out whole again in a wider window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen/screen.h"

namespace mzq {

class frame_log {
  public:
    // A new frame. The colour stays: it holds across a clear, as on a
    // console. The storage is kept for the next frame.
    void clear();
    void set_color(int attr) { color_ = static_cast<std::uint8_t>(attr & 15); }
    void write(std::string_view utf8);
    void write_cells(const cell* cells, std::size_t count);
    // Clears s and writes the frame into it as it was written; s is left
    // with the cursor where the frame ends and the colour set last.
    void replay(screen& s) const;

  private:
    // A stretch of the text or of the cells, written in one colour (cells
    // start in it and set their own).
    struct part {
        std::uint8_t color;
        bool cells;
        std::size_t begin, end;
    };
    void replay_cells(screen& s, const part& p) const;

    std::vector<part> parts_;
    std::string text_;
    // The frame's cells are the first cell_count_ of cells_, which only
    // grows: a cell is made blank, one at a time, when it is first made.
    std::vector<cell> cells_;
    std::size_t cell_count_ = 0;
    std::uint8_t color_ = 7;
};

}  // namespace mzq
