// The game's screen on a terminal: the frame being composed, with its log so
// that it can be laid out again at another size; the screen the terminal
// shows, with its pen; and the update that brings the terminal from the one
// to the other. The POSIX terminal sends the updates; the frame benchmark
// measures the whole way of a key through here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/screen/frame_diff.h"
#include "platform/screen/frame_log.h"
#include "platform/screen/screen.h"

namespace mzq {

// The most that a terminal is sure to take in one read: Linux's pseudo-
// terminals pass a write of up to 2 KB in one piece, and the terminals read
// 4 KB or more at once. A larger update might show half drawn.
constexpr std::size_t untorn_bytes = 1024;

class terminal_screen {
  public:
    // colors: colour escapes are sent (no NO_COLOR).
    explicit terminal_screen(bool colors);

    // The game's output, into the frame and its log.
    void write(std::string_view utf8);
    void set_color(int attr);
    void write_cells(const cell* cells, std::size_t count);
    // A new frame; the colour holds.
    void clear();

    // The frame being composed, for what the console draws into it itself
    // (the typing of a line).
    screen& frame() {
        if (handed_over_) take_back();
        return next_;
    }
    // What the game wrote since the last clear.
    const frame_log& log() const { return log_; }
    // The terminal's pen, also between updates (the console's own text).
    term_pen& pen() { return pen_; }

    // A window of this size, of which nothing is known: the frame is laid
    // out again in it, and the next update paints it whole.
    void restart(int rows, int cols);

    // The bytes that make the terminal show target (the frame, or a screen
    // drawn over it), with the cursor shown where target's stands or
    // hidden; in synchronized output where a terminal might take them in
    // more than one read. The terminal shows target from then on.
    const std::string& update(const screen& target, bool cursor);

  private:
    // The frame handed over to shown_ at the last update becomes next_ again.
    void take_back();

    bool colors_;
    screen next_;               // the frame being composed (see frame())
    screen shown_;              // what the terminal shows
    bool handed_over_ = false;  // next_ went to shown_ at the last update
    frame_log log_;
    term_pen pen_;
    bool repaint_ = true;  // what the terminal shows is not known
    bool cursor_shown_ = false;
    std::string update_;  // the last update, kept for its room
};

}  // namespace mzq
