// Text to a standard output that is no terminal (a file, a pipe), or a
// terminal that cannot place its cursor: plain text with no escape sequences
// at all, each clear a form feed. A line typed on a terminal is echoed there.
#include <unistd.h>

#include <utility>

#include "platform/input/line_editor.h"
#include "platform/posix/console_parts.h"
#include "platform/posix/posix_io.h"
#include "platform/posix/text_encoder.h"
#include "platform/screen/cell_text.h"
#include "platform/screen/message_box.h"

namespace mzq::posix {
namespace {

class plain_out : public output_half {
  public:
    explicit plain_out(text_encoder encoder)
        : encode_(std::move(encoder)), echo_fd_(echo_target()) {}

    void write(std::string_view utf8) override { pending_ += utf8; }
    void set_color(int) override {}
    void write_cells(const cell* cells, std::size_t count) override {
        write_cells_as_text(*this, cells, count);
    }
    void clear() override { pending_ += '\f'; }
    void flush() override {
        if (pending_.empty()) return;
        write_all(STDOUT_FILENO, encode_(pending_));
        pending_.clear();
    }
    void line_begin(bool) override {
        flush();
        typed_.clear();
    }
    // A player types on the terminal of standard input, which echoes
    // nothing itself: the typing is shown there, and the line goes into the
    // transcript, unless the output is that terminal and the typing shown
    // is the transcript.
    void line_typed(std::string_view text) override {
        echo(echo_change(typed_, text));
        typed_ = text;
    }
    void line_end(std::string_view line, bool echoed) override {
        if (echoed) echo("\n");
        if (echoed && echo_fd_ == STDOUT_FILENO) return;
        pending_ += line;
        pending_ += '\n';
    }
    void repaint() override {}
    void show_box(std::string_view text, std::string_view caption) override {
        pending_ += box_as_text(text, caption);
        flush();
    }
    void hide_box() override {}

  private:
    // Where the typing shows: the output itself when it is a terminal, else
    // the terminal of standard input; -1 when neither is one.
    static int echo_target() {
        if (::isatty(STDOUT_FILENO)) return STDOUT_FILENO;
        return ::isatty(STDIN_FILENO) ? STDIN_FILENO : -1;
    }
    void echo(std::string_view bytes) {
        if (echo_fd_ >= 0) write_all(echo_fd_, encode_(bytes));
    }

    text_encoder encode_;
    int echo_fd_;
    std::string pending_;
    std::string typed_;  // the typing shown on standard input's terminal
};

}  // namespace

std::unique_ptr<output_half> plain_output(text_encoder encoder) {
    return std::make_unique<plain_out>(std::move(encoder));
}

}  // namespace mzq::posix
