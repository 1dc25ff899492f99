// Text to a terminal. Until the start-up dialogue succeeds the text goes out
// as a plain program's would, on the shell's screen, so that its errors stay
// there. Then the game lives on the alternate screen: what the game writes is
// composed in the screen model, and each flush sends, in one write, only the
// cells that differ from the screen the terminal shows (a clear and the same
// maze drawn again sends just what moved).
#include <unistd.h>

#include <optional>
#include <utility>

#include "platform/posix/console_parts.h"
#include "platform/posix/posix_io.h"
#include "platform/posix/terminal_guard.h"
#include "platform/posix/text_encoder.h"
#include "platform/screen/frame_diff.h"
#include "platform/screen/message_box.h"
#include "platform/screen/screen.h"

namespace mzq::posix {
namespace {

class tty_output : public output_half {
  public:
    tty_output(text_encoder encoder, bool colors)
        : encode_(std::move(encoder)), colors_(colors), shown_(1, 2), next_(1, 2) {}

    void write(std::string_view utf8) override {
        if (game_) {
            next_.write(utf8);
            return;
        }
        set_pen_color(color_, colors_, pen_, pending_);
        pending_ += utf8;
    }
    void set_color(int attr) override {
        color_ = attr & 15;
        next_.set_color(color_);
    }
    // On the shell's screen a clear leaves the dialogue where it is: the
    // game's screens come next, on their own screen.
    void clear() override { next_.clear(); }
    void flush() override {
        if (game_) {
            update();
            return;
        }
        send(pending_);
        pending_.clear();
    }

    void enter_game_screen() override {
        flush();
        note_alternate_screen(true);
        send("\x1b[?1049h\x1b[?25l");
        game_ = true;
        seen_changes_ = screen_changes();
        int rows, cols;
        terminal_size(rows, cols);
        next_ = screen(rows, cols);
        next_.set_color(color_);
        shown_ = screen(rows, cols);
        repaint_ = true;
        pen_ = term_pen{};
    }

    void line_begin(bool typing) override {
        flush();
        if (!typing) return;
        std::string out;
        show_typing_cursor(out);
        send(out);
        typing_ = true;
    }

    void line_end(std::string_view line, bool echoed) override {
        typing_ = false;
        if (!game_) {
            if (!echoed) write(std::string(line) + "\n");
            return;
        }
        next_.write(line);
        next_.write("\n");
        if (echoed) repaint_ = true;  // whatever the typing did on the terminal is drawn over
    }

    // The shell's screen (before the game's) reflows by itself.
    void refresh() override {
        if (game_ && screen_changes() != seen_changes_) update();
    }

    void show_box(std::string_view text, std::string_view caption) override {
        if (!game_) {  // no screen of our own yet: the box as a line
            write(box_as_text(text, caption));
            flush();
            return;
        }
        box_.emplace(std::string(text), std::string(caption));
        update();
    }
    void hide_box() override {
        box_.reset();
        flush();
    }

  private:
    // Sends the difference between the screen shown and the one composed
    // (with the message box over it while one is up) in one write, wrapped
    // in synchronized output so the terminal shows it at once.
    void update() {
        if (screen_changes() != seen_changes_) take_screen_change();
        std::optional<screen> boxed;  // a copy only while a box is drawn over the frame
        if (box_) draw_message_box(boxed.emplace(next_), box_->first, box_->second);
        const screen& target = boxed ? *boxed : next_;
        std::string body;
        if (repaint_) {
            paint_frame(target, colors_, pen_, body);
        } else {
            update_frame(shown_, target, colors_, pen_, body);
        }
        if (typing_) {
            show_typing_cursor(body);  // a repaint while a line is read
        } else if (cursor_shown_) {
            body += "\x1b[?25l";
            cursor_shown_ = false;
        }
        repaint_ = false;
        if (!body.empty()) send("\x1b[?2026h" + body + "\x1b[?2026l");
        shown_ = target;  // into the cells that shown_ holds already
    }

    // The window changed size, or the terminal came back from a stop with a
    // blank screen: everything is drawn again, at the window's size now.
    void take_screen_change() {
        seen_changes_ = screen_changes();
        int rows, cols;
        terminal_size(rows, cols);
        next_.resize(rows, cols);
        shown_ = screen(rows, cols);
        repaint_ = true;
        pen_ = term_pen{};
    }

    // The terminal echoes the typing at its cursor in its pen's colour, as
    // the console echoes in the colour set last.
    void show_typing_cursor(std::string& out) {
        set_pen_color(color_, colors_, pen_, out);
        if (game_) {
            move_cursor(next_.cursor_row(), next_.cursor_col(), pen_, out);
            out += "\x1b[?25h";
            cursor_shown_ = true;
        }
        pen_.row = pen_.col = -1;  // the typing moves the cursor
    }

    void send(std::string_view bytes) {
        if (!bytes.empty()) write_all(STDOUT_FILENO, encode_(bytes));
    }

    text_encoder encode_;
    bool colors_;
    bool game_ = false;  // on the alternate screen, drawing from the model
    int color_ = 7;
    std::string pending_;  // the dialogue's text not yet sent
    screen shown_;         // what the terminal shows
    screen next_;          // what the game has composed
    term_pen pen_;
    bool repaint_ = true;
    bool cursor_shown_ = false;
    bool typing_ = false;    // a line is being read, with the terminal's echo
    long seen_changes_ = 0;  // screen_changes() as the model last took it
    std::optional<std::pair<std::string, std::string>> box_;
};

}  // namespace

std::unique_ptr<output_half> terminal_output(text_encoder encoder, bool colors) {
    return std::make_unique<tty_output>(std::move(encoder), colors);
}

}  // namespace mzq::posix
