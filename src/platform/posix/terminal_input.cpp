// Keys and lines from a terminal: raw mode with Ctrl+C still a signal, the
// kitty keyboard protocol when the terminal has it, and line reads typed in
// the same raw mode, edited and shown by the game itself (line_editor), so
// that a resize can lay the typing out again and no typed line is lost.
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/backend.h"
#include "platform/input/keys.h"
#include "platform/input/line_editor.h"
#include "platform/input/line_input.h"
#include "platform/posix/console_parts.h"
#include "platform/posix/posix_io.h"
#include "platform/posix/terminal_guard.h"
#include "platform/posix/text_encoder.h"

namespace mzq::posix {
namespace {

// A lone ESC is a key when no more bytes follow within this time.
constexpr long long esc_timeout_ms = 30;
// A terminal string (a colour or clipboard answer, a title) may come in
// pieces far apart on a slow link; it is dropped whole when no more of it
// comes within this time.
constexpr long long string_timeout_ms = 1000;
// A terminal that does not answer its queries in this time is a plain one.
constexpr long long probe_timeout_ms = 100;
// Before a line read, a kitty terminal (which answers) gets this long.
constexpr long long drain_timeout_ms = 500;

// Byte at a time, no echo, Ctrl+S/Ctrl+Q and Ctrl+Z as keys, CR kept as CR;
// ISIG stays so that Ctrl+C raises SIGINT. A read never blocks (VMIN 0): the
// bytes that woke the wait can be gone by the time it reads them (a stop
// hands the terminal back without its typed-ahead input, and the shell may
// read it meanwhile), and then the wait must go on, where the wake shows.
termios raw_mode_of(termios t) {
    t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
    t.c_lflag |= ISIG;
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
    t.c_cc[VSUSP] = _POSIX_VDISABLE;
#ifdef VDSUSP
    t.c_cc[VDSUSP] = _POSIX_VDISABLE;
#endif
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    return t;
}

// The keys that edit a line in the terminal's own line mode (stty erase,
// kill, werase, eof): the player's Backspace is the one the terminal has.
editing_keys editing_keys_of(const termios& t) {
    auto key = [&t](int index) {
        cc_t ch = t.c_cc[index];
        return ch == _POSIX_VDISABLE ? -1 : static_cast<int>(ch);
    };
    editing_keys keys;
    keys.erase = key(VERASE);
    keys.kill = key(VKILL);
#ifdef VWERASE
    keys.word_erase = key(VWERASE);
#endif
    keys.end_of_input = key(VEOF);
    return keys;
}

class tty_input : public input_half {
  public:
    tty_input(line_view& view, bool probe, const std::string& codeset)
        : view_(view),
          lines_([this](bool afresh) { return next_line(afresh); }),
          decoder_(codeset),
          editor_(editing_keys_of(saved_mode()),
                  [this](std::string_view bytes, bool at_end, std::string& utf8) {
                      return decoder_.read_char(bytes, at_end, utf8);
                  }),
          probe_(probe),
          seen_continues_(continues()) {
        set_input_mode(raw_mode_of(saved_mode()), false);
    }

    // An unfinished sequence that nothing completes in time is a lone ESC
    // (and what follows it); with nothing pending, the read blocks in the
    // kernel until a key comes.
    void pause() override {
        if (reading_lines_) end_lines();
        auto read = [this](std::string&, bool partial) {
            return read_more(partial ? rest_deadline() : -1);
        };
        key_state::pause_end end = keys_.pause_over(buf_, read);
        if (end == key_state::pause_end::interrupt) end_by_interrupt();
        if (end == key_state::pause_end::closed) throw input_closed{};
    }

    bool key_down(int vk) const override { return keys_.down(vk); }

    // Keys that come meanwhile are kept for the next pause; Ctrl+C as a key
    // ends the game at once, as the signal does.
    void sleep_until(long long deadline) override {
        while (read_more(deadline)) {
        }
    }

    std::string read_word() override { return lines_.word(); }
    std::optional<long long> read_int() override { return lines_.integer(); }
    void drop_line() override { lines_.drop_line(); }

    // The keyboard protocol is asked for once the game screen is up rather
    // than at start-up, so that the login prompt waits for no reply. The
    // flags are pushed on the game's (alternate) screen, so the shell's
    // screen never sees them; the terminal must report them back.
    void enter_game_screen() override {
        if (probe_) probe_keyboard();
        if (!kitty_) return;
        note_kitty_flags(true);
        write_all(STDOUT_FILENO, "\x1b[>11u\x1b[?u\x1b[c");
        query_answers got = await_answers(probe_timeout_ms, false);
        if (got.kitty && (got.flags & 10) == 10) {
            kitty_on_ = true;
            keys_.clear();
            return;
        }
        write_all(STDOUT_FILENO, "\x1b[<u");  // a partial protocol: plain keys
        note_kitty_flags(false);
    }

  private:
    // Asks for the kitty keyboard flags, then DA1 as the sentinel: a kitty
    // answer before DA1's means the protocol is there. Keys typed meanwhile
    // stay queued.
    void probe_keyboard() {
        write_all(STDOUT_FILENO, "\x1b[?u\x1b[c");
        kitty_ = await_answers(probe_timeout_ms, false).kitty;
    }

    // Reads until the DA1 answer or the timeout; drop_keys also forgets
    // every key that came before it.
    query_answers await_answers(long long timeout_ms, bool drop_keys) {
        long long deadline = monotonic_ms() + timeout_ms;
        query_answers got;
        for (;;) {
            take_answers(buf_, got, drop_keys);
            if (got.da1 || !read_more(deadline)) break;
        }
        if (drop_keys && !got.da1) buf_.clear();
        return got;
    }

    // How long the unfinished sequence at the front of the buffer may wait
    // for its rest before it is decoded as it stands.
    long long rest_deadline() const {
        return monotonic_ms() + (string_under_way(buf_) ? string_timeout_ms : esc_timeout_ms);
    }

    // Waits for input until the deadline (-1: none) and appends it to the
    // buffer. Returns false at the deadline; throws input_closed when the
    // terminal has gone (hung up: an empty read, or EIO).
    bool read_more(long long deadline) {
        if (!wait_readable(STDIN_FILENO, deadline, [this] { woken(); })) return false;
        char chunk[4096];
        ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (n > 0) {
            buf_.append(chunk, static_cast<std::size_t>(n));
            if (holds_interrupt(buf_)) end_by_interrupt();
            return true;
        }
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
        if (n == 0 && !hung_up(STDIN_FILENO)) return true;  // taken away meanwhile
        throw input_closed{};
    }

    // One line typed with echo. The first line after the game's keys starts
    // the reading of lines: keys typed before the prompt showed belong to
    // the game, not to the line, and are dropped. Every line typed after
    // that is read, empty ones too, until the game waits for a key again.
    std::optional<std::string> next_line(bool afresh) {
        if (afresh) begin_lines();
        view_.line_begin(true);
        std::optional<std::string> line = edit_line();
        if (line) view_.line_end(editor_.shown(), true);
        return line;
    }

    // Drops what was typed so far. On a kitty terminal the flags are popped
    // first, so that the typing comes as text, and the keys are dropped up
    // to the DA1 answer, which also removes the release of the key that led
    // here.
    void begin_lines() {
        if (kitty_on_) {
            write_all(STDOUT_FILENO, "\x1b[<u\x1b[c");
            note_kitty_flags(false);
            flags_popped_ = true;
            await_answers(drain_timeout_ms, true);
        }
        ::tcflush(STDIN_FILENO, TCIFLUSH);
        buf_.clear();
        keys_.clear();
        reading_lines_ = true;
    }

    // The game waits for a key again: the kitty flags come back; what was
    // typed after the last line stays, as keys.
    void end_lines() {
        if (flags_popped_) {
            note_kitty_flags(true);
            write_all(STDOUT_FILENO, "\x1b[>11u");
            flags_popped_ = false;
        }
        keys_.clear();
        lines_.keys_read();
        reading_lines_ = false;
    }

    // Feeds the typing to the editor and shows each change; nullopt when the
    // player ends the input (Ctrl+D on an empty line). A terminal that goes
    // away throws input_closed from read_more.
    std::optional<std::string> edit_line() {
        editor_.start();
        for (;;) {
            std::string before = editor_.shown();
            line_editor::result got = editor_.feed(buf_, false);
            if (got == line_editor::result::typing && !buf_.empty() &&
                !read_more(rest_deadline())) {
                got = editor_.feed(buf_, true);  // a lone ESC, or a string cut short
            }
            if (editor_.shown() != before) view_.line_typed(editor_.shown());
            if (got == line_editor::result::done) return editor_.text();
            if (got == line_editor::result::closed) return std::nullopt;
            if (buf_.empty()) read_more(-1);
        }
    }

    // A resize, or the continue after a stop: the screen is drawn again, and
    // after a stop the keys held then were released unseen.
    void woken() {
        if (continues() != seen_continues_) {
            seen_continues_ = continues();
            keys_.clear();
        }
        view_.repaint();
    }

    line_view& view_;
    std::string buf_;  // bytes read and not yet decoded
    key_state keys_;
    line_input lines_;
    text_decoder decoder_;  // the typing in the terminal's codeset
    line_editor editor_;
    bool probe_;                  // standard output is this terminal: ask it about keys
    bool kitty_ = false;          // the terminal answered the kitty query
    bool kitty_on_ = false;       // flags 11 are in use on the game screen
    bool reading_lines_ = false;  // lines are read until the next pause
    bool flags_popped_ = false;   // for those lines
    long seen_continues_;         // continues() as the keys last took it
};

}  // namespace

std::unique_ptr<input_half> terminal_input(line_view& view, bool probe,
                                           const std::string& codeset) {
    return std::make_unique<tty_input>(view, probe, codeset);
}

}  // namespace mzq::posix
