// Text to a terminal. Until the start-up dialogue succeeds the text goes out
// as a plain program's would, on the shell's screen, so that its errors stay
// there. Then the game lives on the alternate screen: what the game writes is
// composed in the screen model, and each flush sends, in one write, only the
// cells that differ from the screen the terminal shows (a clear and the same
// maze drawn again sends just what moved). The frame's writes are kept too,
// so that a resize lays the frame out again at the new width at once. A
// frame that does not fit in the window even wrapped would lose its top
// rows: the window shows the size it needs instead, until it is big enough.
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "platform/input/line_editor.h"
#include "platform/posix/console_parts.h"
#include "platform/posix/posix_io.h"
#include "platform/posix/terminal_guard.h"
#include "platform/posix/text_encoder.h"
#include "platform/screen/cell_text.h"
#include "platform/screen/frame_diff.h"
#include "platform/screen/frame_log.h"
#include "platform/screen/message_box.h"
#include "platform/screen/screen.h"
#include "platform/screen/terminal_screen.h"
#include "text/language.h"

namespace mzq::posix {
namespace {

// What the window shows while the frame does not fit in it: the size the
// frame needs (columns x rows, no row wrapped) and the window's own.
void draw_size_notice(screen& s, int need_rows, int need_cols) {
    const auto size = [](int cols, int rows) {
        return std::to_string(cols) + "x" + std::to_string(rows);
    };
    s.set_color(7);
    s.write(fill(tr("窗口太小,请放大到%s(列x行)\n"), {size(need_cols, need_rows)}));
    s.set_color(8);
    s.write(fill(tr("现在是%s"), {size(s.cols(), s.rows())}));
}

class tty_output : public output_half {
  public:
    tty_output(text_encoder encoder, bool colors)
        : encode_(std::move(encoder)), colors_(colors), screen_(colors), base_(1, 2) {}

    void write(std::string_view utf8) override {
        if (game_) return screen_.write(utf8);
        set_pen_color(color_, colors_, screen_.pen(), pending_);
        pending_ += utf8;
    }
    void set_color(int attr) override {
        color_ = attr & 15;
        screen_.set_color(color_);
    }
    void write_cells(const cell* cells, std::size_t count) override {
        if (!game_) return write_cells_as_text(*this, cells, count);
        screen_.write_cells(cells, count);
        color_ = screen_.frame().color();
    }
    // On the shell's screen a clear leaves the dialogue where it is: the
    // game's screens come next, on their own screen.
    void clear() override { screen_.clear(); }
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
        screen_.clear();
        screen_.pen() = term_pen{};
        repaint();
    }

    void line_begin(bool typing) override {
        flush();
        typed_.clear();
        if (!typing || !game_) return;
        base_.copy_from(screen_.frame());
        typing_ = true;
        update();  // the cursor where the typing goes
    }

    // The typing goes after the prompt in the colour set last, as a console
    // echoes it: on the game screen into the model, over the frame as it
    // stood when the line began; on the shell's screen straight out.
    void line_typed(std::string_view text) override {
        if (game_) {
            screen& frame = screen_.frame();
            frame.copy_from(base_);
            frame.write(text);
            typed_ = text;
            update();
            return;
        }
        std::string out;
        set_pen_color(color_, colors_, screen_.pen(), out);
        out += echo_change(typed_, text);
        typed_ = text;
        send(out);
    }

    void line_end(std::string_view line, bool echoed) override {
        if (!game_) {
            if (echoed) {
                send("\n");
            } else {
                write(std::string(line) + "\n");
            }
            return;
        }
        if (typing_) screen_.frame().copy_from(base_);
        typing_ = false;
        write(line);
        write("\n");
    }

    // The shell's screen reflows by itself; the game screen is laid out
    // again from the frame's writes, the typing and the box over it.
    void repaint() override {
        if (!game_) {
            screen_.pen() = term_pen{};  // a stop reset the terminal's colours
            return;
        }
        int rows, cols;
        terminal_size(rows, cols);
        screen_.restart(rows, cols);
        if (typing_) {
            base_ = screen_.frame();
            screen_.frame().write(typed_);
        }
        update();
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
    // (with the message box over it while one is up) in one write.
    void update() {
        const screen& composed = screen_.frame();
        // A screen of its own only while the frame does not fit, or a box
        // is drawn over it.
        std::optional<screen> instead;
        const bool fits = composed.scrolled() == 0;
        if (!fits) {
            auto [rows, cols] = unwrapped_size();
            draw_size_notice(instead.emplace(composed.rows(), composed.cols()), rows, cols);
        } else if (box_) {
            draw_message_box(instead.emplace(composed), box_->first, box_->second);
        }
        // The cursor stands where the typing goes on.
        send(screen_.update(instead ? *instead : composed, typing_ && fits));
    }

    // The rows and columns the frame (with the typing) takes in a window
    // where no row wraps: up to the cursor's row, and its widest row.
    std::pair<int, int> unwrapped_size() const {
        screen whole(max_screen_rows, max_screen_cols);
        screen_.log().replay(whole);
        if (typing_) whole.write(typed_);
        int cols = 0;
        for (int row = 0; row <= whole.cursor_row(); ++row) cols = std::max(cols, whole.used(row));
        return {whole.cursor_row() + 1, cols};
    }

    void send(std::string_view bytes) {
        if (bytes.empty()) return;
        if (encode_.passes_through()) return write_all(STDOUT_FILENO, bytes);
        write_all(STDOUT_FILENO, encode_(bytes));
    }

    text_encoder encode_;
    bool colors_;
    bool game_ = false;  // on the alternate screen, drawing from the model
    int color_ = 7;
    std::string pending_;     // the dialogue's text not yet sent
    terminal_screen screen_;  // the game's screen, once it is up
    screen base_;             // the frame as it was when the line being typed began
    std::string typed_;       // the text typed on that line so far
    bool typing_ = false;     // on the game screen, a line is being typed
    std::optional<std::pair<std::string, std::string>> box_;
};

}  // namespace

std::unique_ptr<output_half> terminal_output(text_encoder encoder, bool colors) {
    return std::make_unique<tty_output>(std::move(encoder), colors);
}

}  // namespace mzq::posix
