// The end-to-end harness: runs the real mzq binary on a pseudo-terminal in a
// fresh working folder and plays the terminal for it. The child's output goes
// into libvterm, whose screen the tests read (text, colours, cursor, alternate
// screen); queries are answered as a terminal would, either as a plain
// terminal (libvterm's own DA1 reply) or as a kitty-keyboard-protocol terminal
// that also answers "CSI ? u" and keeps the flag stacks of both screens. Keys
// are sent as that terminal would encode them under the flags in force, so a
// chord is a real press-press-release-release in kitty mode.
//
// Nothing here sleeps for a fixed time: every wait polls the pty until the
// screen (or the child) reaches the expected state or a deadline passes.
#pragma once

#include <gtest/gtest.h>
#include <iconv.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/frames.h"
#include "support/pty_process.h"

struct VTerm;
struct VTermScreen;

namespace mzq::e2e {

using std::chrono::milliseconds;
constexpr milliseconds default_deadline{5000};

// How the emulated terminal treats the kitty keyboard protocol.
enum class terminal_kind {
    plain,  // ignores "CSI ? u" and flag pushes (libvterm, xterm, VTE ...)
    kitty,  // answers the query, keeps flag stacks, sends press/release events
};

struct spawn_options {
    std::string program = MZQ_BINARY;  // another program only for the harness's own tests
    std::vector<std::string> args{"--instant"};
    terminal_kind kind = terminal_kind::plain;
    int rows = 30;
    int cols = 100;
    bool seed_strings = false;     // copy assets/strings/ into the working folder
    bool capture_stderr = false;   // stderr to a pipe (stderr_text()) instead of the tty
    bool close_stdin = false;      // the child starts with standard input closed
    std::vector<std::string> env;  // extra "NAME=value" settings for the child
    // The terminal's codeset: empty for UTF-8, or "GBK" or "GB18030": the
    // child runs in the locale zh_CN.<codeset> (a missing one fails the
    // test), and its output is shown as such a terminal shows it. Keys go
    // as given, so typed text is given in that codeset.
    std::string codeset;
};

// How the child ended (ended is false while it still runs at the deadline).
using exit_status = pty::exit_status;
using pty::escaped;

// Keys are given as characters: a lower-case letter or a digit is that key,
// an upper-case letter is the key with Shift; '\r' is Enter, '\x7f'
// Backspace, '\x1b' Escape.
class pty_session {
  public:
    explicit pty_session(spawn_options opt = {});
    ~pty_session();
    pty_session(const pty_session&) = delete;
    pty_session& operator=(const pty_session&) = delete;

    // --- waiting -------------------------------------------------------
    // Polls the pty until the screen holds text (rows joined by '\n') or
    // the deadline passes; on failure the message carries the screen.
    ::testing::AssertionResult wait_for(std::string_view text,
                                        milliseconds deadline = default_deadline);
    // Polls until pred() holds; what names the awaited state for the message.
    ::testing::AssertionResult wait_until(const std::function<bool()>& pred, std::string_view what,
                                          milliseconds deadline = default_deadline);
    // Reads whatever the child has written by now, without waiting.
    void pump() { drain(milliseconds(0)); }
    // Polls the pty until the whole screen shows want (text and colours, in
    // the notation of support/frames.h) or the deadline passes; on failure
    // the message sets the expected and the actual screen side by side.
    ::testing::AssertionResult expect(const test::frame& want,
                                      milliseconds deadline = default_deadline);
    // Waits for the child to end (reading its output meanwhile).
    exit_status wait_exit(milliseconds deadline = default_deadline);
    // Waits until the child has stopped (reading its output meanwhile).
    ::testing::AssertionResult wait_stopped(milliseconds deadline = default_deadline);

    // --- the screen ------------------------------------------------------
    int rows() const { return rows_; }
    int cols() const { return cols_; }
    // Row r's text (0-based), a wide glyph once, trailing blanks dropped.
    std::string row_text(int r) const;
    std::string screen_text() const;
    // The whole screen as a frame: each row's text and the colour of each
    // of its columns, empty rows at the bottom left out.
    test::frame shown() const;
    // The first cell (row, column) where text starts, searching from row
    // from_row down; {-1, -1} when it is nowhere.
    std::pair<int, int> find(std::string_view text, int from_row = 0) const;
    // Foreground colour of a cell as an ANSI index 0-15, -1 for the default.
    int color_at(int row, int col) const;
    // Background colour index, -1 for the default background.
    int bg_at(int row, int col) const;
    bool cursor_visible() const { return cursor_visible_; }
    bool alt_screen() const { return alt_screen_; }
    // The pen that later text would get: default colours and no attributes.
    bool pen_is_default() const;
    // The screen and the last bytes received, for failure messages.
    std::string dump() const;
    // Which screen is in use, the cursor and the keyboard flags, in a line.
    std::string state_line() const;
    // The last bytes the child wrote, escaped.
    std::string last_bytes() const;

    // --- the terminal's state kept for the kitty protocol -----------------
    // Current keyboard flags of the screen in use (always 0 in plain mode).
    int kitty_flags() const;
    // Pushes minus pops per screen; negative when the child popped more
    // than it pushed (it would have eaten the shell's entries).
    int kitty_depth(bool alternate) const { return kitty_[alternate].depth; }
    int kitty_pushes() const { return kitty_pushes_; }
    // Everything the child wrote, raw.
    const std::string& output() const { return log_; }
    // Everything the child wrote with escape sequences and control bytes
    // (but line feeds) left out: the text of screens that came and went.
    std::string printed() const;
    std::string stderr_text() { return proc_->stderr_text(); }

    // --- keys ------------------------------------------------------------
    // Bytes as they are, straight to the master (as if pasted).
    void send(std::string_view bytes);
    void press(char key, bool ctrl = false);
    void release(char key, bool ctrl = false);
    void tap(char key) {
        press(key);
        release(key);
    }
    // Plays a script in the key-script notation (platform/scripted/
    // key_script.h): "sdd(ds)" taps S, D and D, then holds D and S together.
    void keys(std::string_view notation);
    // An arrow key, 'A' up, 'B' down, 'C' right, 'D' left: "CSI A" and so
    // on, with a release event "CSI 1;1:3 A" under flag 2.
    void arrow(char dir);
    // Ctrl+key: in kitty mode Ctrl goes down first and up last, as typed.
    void ctrl(char key);
    // Presses every key, then releases them in the same order, all in one
    // write: keys that went down at the same moment.
    void chord(std::string_view keys);
    // Waits until the child reads a line (the cursor shown, kitty flags
    // popped), then types the text ("137\r"). On the shell's screen, where
    // the cursor is always shown, wait for the prompt first.
    ::testing::AssertionResult type_line(std::string_view text,
                                         milliseconds deadline = default_deadline);
    // The same wait, then the text in one write, as a terminal sends a paste.
    ::testing::AssertionResult paste_line(std::string_view text,
                                          milliseconds deadline = default_deadline);
    // Taps each key in turn, all in one write: typed faster than the game
    // reads them.
    void taps_at_once(std::string_view keys);

    // --- the process -------------------------------------------------------
    pid_t pid() const { return proc_->pid(); }
    void kill(int sig) { proc_->kill(sig); }
    // Resizes the window, as a user dragging it would: the terminal and
    // libvterm take the new size and the child gets SIGWINCH.
    void resize(int rows, int cols);
    // Tells the child the window has this size (it gets SIGWINCH) while the
    // emulated terminal keeps its own: a window far larger than libvterm
    // could hold.
    void report_size(int rows, int cols);
    // Hangs the terminal up: the child gets SIGHUP and reads fail.
    void close_master();
    // The most memory the child has held at once (VmHWM), in kilobytes; -1
    // when it cannot be read.
    long peak_memory_kb() const;
    // The slave's modes before the child started and now.
    const termios& termios_before() const { return proc_->modes_before(); }
    termios termios_now() const { return proc_->modes_now(); }
    const std::filesystem::path& dir() const { return dir_; }

  private:
    struct kitty_stack {
        std::vector<int> saved;  // flags below the current ones
        int flags = 0;
        int depth = 0;
    };

    void spawn(const spawn_options& opt);
    // Reads from the master until it has been quiet for quiet, or an
    // error; returns true if anything arrived.
    bool drain(milliseconds quiet);
    void feed(std::string_view bytes);
    void feed_terminal(std::string_view bytes);
    // The child's output in UTF-8 for libvterm, from the terminal's codeset.
    std::string from_codeset(std::string_view bytes);
    void kitty_control(char leader, std::string_view params);
    // The bytes of one key event (1 press, 3 release) under the flags in force.
    std::string key_event(char key, bool ctrl, int event) const;
    void flush_replies();
    // Waits until the child reads a line.
    ::testing::AssertionResult line_ready(milliseconds deadline);

    friend struct vterm_hooks;

    int rows_, cols_;
    terminal_kind kind_;
    std::filesystem::path dir_;
    std::unique_ptr<pty::process> proc_;
    VTerm* vt_ = nullptr;
    VTermScreen* screen_ = nullptr;
    bool cursor_visible_ = true;
    bool alt_screen_ = false;
    std::string held_back_;  // start of a kitty sequence split across reads
    iconv_t from_codeset_ = reinterpret_cast<iconv_t>(-1);  // set when the codeset is not UTF-8
    std::string cut_short_;  // the start of a character in that codeset, split across reads
    std::string replies_;    // answers to queries, written after each feed
    std::string log_;
    kitty_stack kitty_[2];  // main, alternate
    int kitty_pushes_ = 0;
};

// The terminal is as the child found it: modes, cursor, colours, keyboard
// flags, main screen; and the closing bytes came in the right order.
::testing::AssertionResult terminal_restored(const pty_session& s);

// Status helpers that print the screen when they fail.
::testing::AssertionResult exited_with(const pty_session& s, const exit_status& st, int code);
::testing::AssertionResult killed_by(const pty_session& s, const exit_status& st, int sig);

}  // namespace mzq::e2e
