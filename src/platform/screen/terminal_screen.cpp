// The game's screen on a terminal; see terminal_screen.h.
#include "platform/screen/terminal_screen.h"

namespace mzq {

terminal_screen::terminal_screen(bool colors) : colors_(colors), next_(1, 2), shown_(1, 2) {}

void terminal_screen::write(std::string_view utf8) {
    frame().write(utf8);
    log_.write(utf8);
}

void terminal_screen::set_color(int attr) {
    frame().set_color(attr);
    log_.set_color(attr);
}

void terminal_screen::write_cells(const cell* cells, std::size_t count) {
    frame().write_cells(cells, count);
    log_.write_cells(cells, count);
}

// A frame handed over is not taken back just to be cleared; its colour
// holds.
void terminal_screen::clear() {
    if (handed_over_) next_.set_color(shown_.color());
    handed_over_ = false;
    next_.clear();
    log_.clear();
}

void terminal_screen::take_back() {
    next_.copy_from(shown_);
    handed_over_ = false;
}

void terminal_screen::restart(int rows, int cols) {
    handed_over_ = false;
    next_ = screen(rows, cols);
    log_.replay(next_);
    shown_ = screen(rows, cols);
    repaint_ = true;
}

const std::string& terminal_screen::update(const screen& target, bool cursor) {
    update_.clear();
    if (repaint_) {
        paint_frame(target, colors_, pen_, update_);
    } else {
        update_frame(shown_, target, colors_, pen_, update_);
    }
    if (cursor) {
        move_cursor(target.cursor_row(), target.cursor_col(), pen_, update_);
        if (!cursor_shown_) update_ += "\x1b[?25h";
    } else if (cursor_shown_) {
        update_ += "\x1b[?25l";
    }
    cursor_shown_ = cursor;
    repaint_ = false;
    if (update_.size() > untorn_bytes) update_ = "\x1b[?2026h" + update_ + "\x1b[?2026l";
    // The frame itself is handed over to shown_ rather than copied (a maze's
    // turn clears it next), and taken back by frame() when it is written to.
    if (&target == &next_) {
        swap(shown_, next_);
        handed_over_ = true;
    } else {
        shown_.copy_from(target);  // only the rows' written parts
    }
    return update_;
}

}  // namespace mzq
