// Keys and lines from a standard input that is no terminal: a script piped
// in. Line reads take lines, every other byte or escape sequence is a key.
#include <unistd.h>

#include <cerrno>

#include "platform/backend.h"
#include "platform/input/line_editor.h"
#include "platform/input/stream_input.h"
#include "platform/posix/console_parts.h"
#include "platform/posix/posix_io.h"
#include "platform/posix/terminal_guard.h"

namespace mzq::posix {
namespace {

class script_in : public input_half {
  public:
    explicit script_in(line_view& view)
        : view_(view),
          input_([this](std::string& buf) { return fill(buf); },
                 [this](const std::string& line) { view_.line_end(shown_text(line), false); }) {}

    void pause() override {
        try {
            input_.pause();
        } catch (const interrupted&) {
            end_by_interrupt();  // a Ctrl+C byte in the script ends the game as the key does
        }
    }
    bool key_down(int vk) const override { return input_.key_down(vk); }
    void sleep_until(long long deadline) override {
        wait_readable(-1, deadline, [this] { view_.repaint(); });
    }
    std::string read_word() override {
        view_.line_begin(false);
        return input_.read_word();
    }
    std::optional<long long> read_int() override {
        view_.line_begin(false);
        return input_.read_int();
    }
    void drop_line() override { input_.drop_line(); }

  private:
    bool fill(std::string& buf) {
        char chunk[4096];
        for (;;) {
            wait_readable(STDIN_FILENO, -1, [this] { view_.repaint(); });
            ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
            if (n > 0) {
                buf.append(chunk, static_cast<std::size_t>(n));
                return true;
            }
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            return false;
        }
    }

    line_view& view_;
    stream_input input_;
};

}  // namespace

std::unique_ptr<input_half> script_input(line_view& view) {
    return std::make_unique<script_in>(view);
}

}  // namespace mzq::posix
