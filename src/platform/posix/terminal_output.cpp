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
#include "text/language.h"

namespace mzq::posix {
namespace {

// The most that a terminal is sure to take in one read: Linux's pseudo-
// terminals pass a write of up to 2 KB in one piece, and the terminals read
// 4 KB or more at once. A larger update might show half drawn.
constexpr std::size_t untorn_bytes = 1024;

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
        : encode_(std::move(encoder)), colors_(colors), shown_(1, 2), next_(1, 2), base_(1, 2) {}

    void write(std::string_view utf8) override {
        if (game_) {
            frame().write(utf8);
            log_.write(utf8);
            return;
        }
        set_pen_color(color_, colors_, pen_, pending_);
        pending_ += utf8;
    }
    void set_color(int attr) override {
        color_ = attr & 15;
        frame().set_color(color_);
        log_.set_color(color_);
    }
    void write_cells(const cell* cells, std::size_t count) override {
        if (!game_) return write_cells_as_text(*this, cells, count);
        frame().write_cells(cells, count);
        log_.write_cells(cells, count);
        color_ = next_.color();
    }
    // On the shell's screen a clear leaves the dialogue where it is: the
    // game's screens come next, on their own screen. A frame handed over to
    // shown_ is not taken back just to be cleared; the colour holds.
    void clear() override {
        if (handed_over_) next_.set_color(color_);
        handed_over_ = false;
        next_.clear();
        log_.clear();
    }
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
        log_.clear();
        pen_ = term_pen{};
        repaint();
    }

    void line_begin(bool typing) override {
        flush();
        typed_.clear();
        if (!typing || !game_) return;
        base_.copy_from(frame());
        typing_ = true;
        update();  // the cursor where the typing goes
    }

    // The typing goes after the prompt in the colour set last, as a console
    // echoes it: on the game screen into the model, over the frame as it
    // stood when the line began; on the shell's screen straight out.
    void line_typed(std::string_view text) override {
        if (game_) {
            handed_over_ = false;  // the copy makes all of it anew
            next_.copy_from(base_);
            next_.write(text);
            typed_ = text;
            update();
            return;
        }
        std::string out;
        set_pen_color(color_, colors_, pen_, out);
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
        if (typing_) {
            handed_over_ = false;
            next_.copy_from(base_);
        }
        typing_ = false;
        write(line);
        write("\n");
    }

    // The shell's screen reflows by itself; the game screen is laid out
    // again from the frame's writes, the typing and the box over it.
    void repaint() override {
        if (!game_) {
            pen_ = term_pen{};  // a stop reset the terminal's colours
            return;
        }
        int rows, cols;
        terminal_size(rows, cols);
        handed_over_ = false;
        next_ = screen(rows, cols);
        log_.replay(next_);
        if (typing_) {
            base_ = next_;
            next_.write(typed_);
        }
        shown_ = screen(rows, cols);
        repaint_ = true;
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
    // (with the message box over it while one is up) in one write. One that
    // a terminal may take in more than one read is wrapped in synchronized
    // output, so that it shows at once; a small one shows at once anyway.
    void update() {
        const screen& composed = frame();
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
        const screen& target = instead ? *instead : composed;
        std::string& body = body_;
        body.clear();
        if (repaint_) {
            paint_frame(target, colors_, pen_, body);
        } else {
            update_frame(shown_, target, colors_, pen_, body);
        }
        const bool cursor = typing_ && fits;
        if (cursor) {  // the cursor stands where the typing goes on
            move_cursor(target.cursor_row(), target.cursor_col(), pen_, body);
            if (!cursor_shown_) body += "\x1b[?25h";
        } else if (cursor_shown_) {
            body += "\x1b[?25l";
        }
        cursor_shown_ = cursor;
        repaint_ = false;
        if (body.size() > untorn_bytes) {
            send("\x1b[?2026h" + body + "\x1b[?2026l");
        } else {
            send(body);
        }
        // The terminal shows what was sent. The frame itself is handed over
        // to shown_ rather than copied (a maze's turn clears it next), and
        // taken back by frame() when it is written to again.
        if (instead) {
            shown_.copy_from(*instead);  // only the rows' written parts
        } else {
            swap(shown_, next_);
            handed_over_ = true;
        }
    }

    // The frame being composed, taken back from shown_ if it was handed over.
    screen& frame() {
        if (handed_over_) next_.copy_from(shown_);
        handed_over_ = false;
        return next_;
    }

    // The rows and columns the frame (with the typing) takes in a window
    // where no row wraps: up to the cursor's row, and its widest row.
    std::pair<int, int> unwrapped_size() const {
        screen whole(max_screen_rows, max_screen_cols);
        log_.replay(whole);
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
    std::string pending_;       // the dialogue's text not yet sent
    std::string body_;          // the update being composed, kept for its room
    screen shown_;              // what the terminal shows
    screen next_;               // what the game has composed (see frame())
    bool handed_over_ = false;  // next_ is in shown_ (see update)
    frame_log log_;             // what the game wrote since the last clear
    screen base_;               // next_ as it was when the line being typed began
    std::string typed_;         // the text typed on that line so far
    bool typing_ = false;       // on the game screen, a line is being typed
    term_pen pen_;
    bool repaint_ = true;
    bool cursor_shown_ = false;
    std::optional<std::pair<std::string, std::string>> box_;
};

}  // namespace

std::unique_ptr<output_half> terminal_output(text_encoder encoder, bool colors) {
    return std::make_unique<tty_output>(std::move(encoder), colors);
}

}  // namespace mzq::posix
