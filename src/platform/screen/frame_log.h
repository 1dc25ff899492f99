// The frame as it was written: the text and colours since the last clear.
// A console keeps it beside its screen model so that it can lay the frame out
// again in a screen of another size when the window is resized: rows wider
// than the new width wrap there, as the terminal wraps them, and rows that
// were wrapped come out whole again in a wider window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen/screen.h"

namespace mzq {

class frame_log {
  public:
    // A new frame. The colour stays: it holds across a clear, as on a console.
    void clear() { runs_.clear(); }
    void set_color(int attr) { color_ = static_cast<std::uint8_t>(attr & 15); }
    void write(std::string_view utf8);
    // Clears s and writes the frame into it as it was written; s is left
    // with the cursor where the frame ends and the colour set last.
    void replay(screen& s) const;

  private:
    struct run {
        std::uint8_t color;
        std::string text;
    };
    std::vector<run> runs_;
    std::uint8_t color_ = 7;
};

}  // namespace mzq
