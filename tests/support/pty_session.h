// A program on a pseudo-terminal with a terminal played for it, for the
// end-to-end tests and the pty benchmark alike: the program starts in a
// fresh working folder (seeded with the files asked for, removed at the
// end), its output is read as it arrives, each chunk stamped with the time
// it came, and fed to libvterm, whose screen can be read (text, colours,
// cursor, alternate screen) or compared whole. The session answers queries
// as the terminal it plays: a plain one (libvterm's own replies), a
// kitty-keyboard-protocol one that also answers "CSI ? u" and keeps the flag
// stacks of both screens, or a mute one that answers nothing. Keys are sent
// as that terminal would encode them under the flags in force, so a chord is
// a real press-press-release-release in kitty mode.
//
// Nothing here sleeps for a fixed time: every wait reads the pty until the
// screen, the output or the program reaches the state asked for, or a
// deadline passes.
#pragma once

#include <iconv.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/frames.h"
#include "support/pty_process.h"

struct VTerm;
struct VTermScreen;

namespace mzq::pty {

using std::chrono::milliseconds;
using steady = std::chrono::steady_clock;

// How the emulated terminal answers the program's queries.
enum class terminal_kind {
    plain,  // libvterm's answers (DA1 ...); ignores "CSI ? u" and flag pushes
    kitty,  // also answers "CSI ? u", keeps flag stacks, sends press/release events
    mute,   // answers nothing: a terminal that never replies to a query
};

struct options {
    std::string program;  // a path, or a name to find on PATH
    std::vector<std::string> args;
    terminal_kind kind = terminal_kind::plain;
    int rows = 24;
    int cols = 80;
    // Files and folders copied into the working folder, under their own
    // names, before the program starts.
    std::vector<std::filesystem::path> seed;
    std::vector<std::string> env;  // extra "NAME=value" settings for the program
    bool capture_stderr = false;   // stderr to a pipe (stderr_text()) instead of the terminal
    bool close_stdin = false;      // the program starts with standard input closed
    // The terminal's codeset: empty for UTF-8, or "GBK" or "GB18030": the
    // program runs in the locale zh_CN.<codeset> (a missing one is an
    // error), and its output is shown as such a terminal shows it. Keys go
    // as given, so typed text is given in that codeset.
    std::string codeset;
};

// Keys are given as characters: a lower-case letter or a digit is that key,
// an upper-case letter is the key with Shift; '\r' is Enter, '\x7f'
// Backspace, '\x1b' Escape.
class session {
  public:
    // Starts the program; throws std::runtime_error when that fails.
    explicit session(const options& opt);
    // Kills the program if it still runs, then removes its working folder.
    ~session();
    session(const session&) = delete;
    session& operator=(const session&) = delete;

    // --- reading and waiting ---------------------------------------------
    // How a wait ended.
    enum class wait_end { matched, ended, timed_out };
    // Reads the pty until pred() holds, the program ends (pred is asked
    // once more on its last output) or the deadline passes.
    wait_end wait_until(const std::function<bool()>& pred, milliseconds deadline);
    // Reads until the raw output holds text at or after from; returns the
    // offset just past it, or npos at the deadline or when the program
    // ended without it.
    std::size_t wait_output(std::string_view text, std::size_t from, milliseconds deadline);
    // Reads until nothing has arrived for quiet; true if anything came.
    bool drain(milliseconds quiet);
    // Reads whatever the program has written by now, without waiting.
    void pump() { drain(milliseconds(0)); }
    // Waits for the program to end (reading its output meanwhile).
    exit_status wait_exit(milliseconds deadline);
    // Waits until the program has stopped (reading its output meanwhile);
    // matched once it has, and what it wrote before has been read.
    wait_end wait_stopped(milliseconds deadline);

    // --- what the program wrote ------------------------------------------
    // Everything, raw.
    const std::string& output() const { return log_; }
    std::size_t size() const { return log_.size(); }
    // When the byte at offset arrived, and when the program was started.
    steady::time_point arrival(std::size_t offset) const;
    steady::time_point started() const { return proc_->started(); }
    // Everything with escape sequences and control bytes (but line feeds)
    // left out: the text of screens that came and went.
    std::string printed() const;
    std::string stderr_text() { return proc_->stderr_text(); }

    // --- the screen --------------------------------------------------------
    int rows() const { return rows_; }
    int cols() const { return cols_; }
    // Row r's text (0-based), a wide glyph once, trailing blanks dropped.
    std::string row_text(int r) const;
    std::string screen_text() const;
    // The whole screen as a frame (support/frames.h): each row's text and
    // the colour of each of its columns, empty rows at the bottom left out.
    test::frame shown() const;
    // The first cell (row, column) where text starts, searching from row
    // from_row down; {-1, -1} when it is nowhere.
    std::pair<int, int> find(std::string_view text, int from_row = 0) const;
    bool cursor_visible() const { return cursor_visible_; }
    bool alt_screen() const { return alt_screen_; }
    // The pen that later text would get: default colours and no attributes.
    bool pen_is_default() const;
    // The screen, its state and the last bytes received, for failure messages.
    std::string dump() const;
    // Which screen is in use, the cursor and the keyboard flags, in a line.
    std::string state_line() const;
    // The last bytes the program wrote, escaped.
    std::string last_bytes() const;

    // --- the terminal's state kept for the kitty protocol -----------------
    // Current keyboard flags of the screen in use (always 0 but in kitty mode).
    int kitty_flags() const;
    // Pushes minus pops per screen; negative when the program popped more
    // than it pushed (it would have eaten the shell's entries).
    int kitty_depth(bool alternate) const { return kitty_[alternate].depth; }
    int kitty_pushes() const { return kitty_pushes_; }

    // --- keys ------------------------------------------------------------
    // Bytes as they are, straight to the master (as if pasted).
    void send(std::string_view bytes) { proc_->send(bytes); }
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
    // Taps each key in turn, all in one write: typed faster than the
    // program reads them.
    void taps_at_once(std::string_view keys);

    // --- the process -------------------------------------------------------
    pid_t pid() const { return proc_->pid(); }
    const exit_status& status() const { return proc_->status(); }
    void kill(int sig) { proc_->kill(sig); }
    // Resizes the window, as a user dragging it would: the terminal and
    // libvterm take the new size and the program gets SIGWINCH.
    void resize(int rows, int cols);
    // Tells the program the window has this size (it gets SIGWINCH) while
    // the emulated terminal keeps its own: a window far larger than libvterm
    // could hold.
    void report_size(int rows, int cols);
    // Hangs the terminal up: the program gets SIGHUP and its reads fail.
    void close_master() { proc_->hang_up(); }
    // The most memory the program has held at once (VmHWM), in kilobytes;
    // -1 when it cannot be read.
    long peak_memory_kb() const;
    // The slave's modes before the program started and now.
    const termios& termios_before() const { return proc_->modes_before(); }
    termios termios_now() const { return proc_->modes_now(); }
    const std::filesystem::path& dir() const { return dir_; }

  private:
    struct kitty_stack {
        std::vector<int> saved;  // flags below the current ones
        int flags = 0;
        int depth = 0;
    };
    // The end of each chunk read (the offset just past it) and when it came.
    struct chunk {
        std::size_t end;
        steady::time_point arrived;
    };

    // Runs the program in the locale of a codeset and reads its output in it.
    void use_codeset(const std::string& codeset, launch& how);
    // Waits up to timeout for output and takes it in; false when none came.
    bool read_once(milliseconds timeout);
    void feed(std::string_view bytes);
    void feed_terminal(std::string_view bytes);
    // The program's output in UTF-8 for libvterm, from the terminal's codeset.
    std::string from_codeset(std::string_view bytes);
    void kitty_control(char leader, std::string_view params);
    // The bytes of one key event (1 press, 3 release) under the flags in force.
    std::string key_event(char key, bool ctrl, int event) const;
    void flush_replies();

    friend struct vterm_hooks;

    int rows_, cols_;
    terminal_kind kind_;
    std::filesystem::path dir_;
    std::unique_ptr<process> proc_;
    VTerm* vt_ = nullptr;
    VTermScreen* screen_ = nullptr;
    bool cursor_visible_ = true;
    bool alt_screen_ = false;
    std::string held_back_;  // start of a kitty sequence split across reads
    iconv_t from_codeset_ = reinterpret_cast<iconv_t>(-1);  // set when the codeset is not UTF-8
    std::string cut_short_;  // the start of a character in that codeset, split across reads
    std::string replies_;    // answers to queries, written after each feed
    std::string log_;
    std::vector<chunk> chunks_;
    kitty_stack kitty_[2];  // main, alternate
    int kitty_pushes_ = 0;
};

}  // namespace mzq::pty
