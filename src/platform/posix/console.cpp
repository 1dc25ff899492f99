// The POSIX console: an input half and an output half chosen by what
// standard input and output are, put together behind the console interface.
//
//   stdin and stdout terminals  the terminal console (raw keys, frames)
//   stdin not a terminal        input is a script: lines and keys from it
//   stdout not a terminal       plain text, no escapes, a clear is "\f"
//   a terminal that cannot      plain text as above; keys and lines are
//   place its cursor            still read from it in raw mode
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "platform/platform.h"
#include "platform/posix/console_parts.h"
#include "platform/posix/posix_io.h"
#include "platform/posix/terminal_guard.h"
#include "platform/posix/text_encoder.h"

namespace mzq {
namespace {

using namespace posix;

class posix_console : public backend {
  public:
    posix_console(std::unique_ptr<output_half> out, bool tty_in, bool probe,
                  const std::string& codeset)
        : out_(std::move(out)),
          in_(tty_in ? terminal_input(*out_, probe, codeset) : script_input(*out_)) {}
    ~posix_console() override {
        out_->flush();
        restore_terminal();
    }

    void write(std::string_view utf8) override { out_->write(utf8); }
    void set_color(int attr) override { out_->set_color(attr); }
    void write_cells(const cell* cells, std::size_t count) override {
        out_->write_cells(cells, count);
    }
    void clear() override { out_->clear(); }
    void flush() override { out_->flush(); }

    void pause() override {
        out_->flush();
        in_->pause();
    }
    bool key_down(int vk) override { return in_->key_down(vk); }

    void sleep_ms(long ms) override { sleep_until(now_ms() + (ms > 0 ? ms : 0)); }
    void sleep_until(long long ms) override {
        out_->flush();
        in_->sleep_until(ms);
    }
    long long now_ms() override { return monotonic_ms(); }

    // The input half shows the frame itself, once the terminal is ready
    // for the typing.
    std::string read_word() override { return in_->read_word(); }
    std::optional<long long> read_int() override { return in_->read_int(); }
    void drop_line() override { in_->drop_line(); }

    void enter_game_screen() override {
        out_->enter_game_screen();
        in_->enter_game_screen();
    }

    void message_box(std::string_view text, std::string_view caption) override {
        out_->show_box(text, caption);
        in_->pause();
        out_->hide_box();
    }

  private:
    std::unique_ptr<output_half> out_;
    std::unique_ptr<input_half> in_;
};

// NO_COLOR (set and not empty) asks for no colour escapes.
bool colors_wanted() {
    const char* no_color = std::getenv("NO_COLOR");
    return no_color == nullptr || *no_color == '\0';
}

// Whether the terminal that TERM names can place its cursor, which the
// game's screens, its queries and its colours all need. The terminals that
// cannot are few and have names of their own: an editor's shell buffer or a
// serial line says "dumb" (or a "dumb-" variant), a login that could not tell
// says "unknown" or sets no TERM at all, and a few names stand for printing
// terminals. Every other terminal in use speaks the ANSI escapes that the
// game writes, so a terminfo look-up would add a library to the game for no
// other answer.
bool can_place_cursor(const char* term) {
    if (term == nullptr) return false;
    const std::string_view name = term;
    for (std::string_view plain : {"", "dumb", "unknown", "emacs", "glasstty", "lpr", "printer"}) {
        if (name == plain) return false;
    }
    return name.rfind("dumb-", 0) != 0;
}

}  // namespace

std::unique_ptr<backend> open_console() {
    termios mode{};
    bool tty_in = ::tcgetattr(STDIN_FILENO, &mode) == 0;  // fails on all but a terminal
    bool screen_out = ::isatty(STDOUT_FILENO) && can_place_cursor(std::getenv("TERM"));
    guard_terminal(tty_in ? &mode : nullptr, screen_out);
    std::string codeset = locale_codeset();
    text_encoder encoder(codeset);
    std::unique_ptr<output_half> out = screen_out
                                           ? terminal_output(std::move(encoder), colors_wanted())
                                           : plain_output(std::move(encoder));
    return std::make_unique<posix_console>(std::move(out), tty_in, tty_in && screen_out, codeset);
}

}  // namespace mzq
