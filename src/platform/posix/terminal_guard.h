// What the game changes on its terminal, and the undoing of it on every way
// out: normal end, end of input, error exits, Ctrl+C, every signal that ends
// the game (see process_guard.h) and std::terminate; and the undoing and
// redoing of it around a stop (SIGTSTP, then SIGCONT), as full-screen
// terminal programs do. The state is a few flags that each step sets once
// it has succeeded, so restore() is safe inside a signal handler and
// harmless when run twice.
#pragma once

#include <termios.h>

namespace mzq::posix {

// Installs what restores the terminal: atexit, std::terminate, and the stop
// and continue handlers. saved is the mode standard input had at start
// (nullptr when it is no terminal); escapes tells whether standard output is
// a terminal that the restore may send escapes to. Also watches SIGWINCH
// when escapes is set. Call once, before changing anything.
void guard_terminal(const termios* saved, bool escapes);

// The mode standard input had at start.
const termios& saved_mode();

// The keyboard flags the game pushes where the terminal has the kitty
// protocol: disambiguate, report event types, report all keys (1 + 2 + 8).
constexpr char kitty_flags_push[] = "\x1b[>11u";

// Sets standard input's mode and remembers it, so that a continue after a
// stop sets it again. flush drops input typed before (TCSAFLUSH).
void set_input_mode(const termios& mode, bool flush);
// Each other change, recorded once it is made (and cleared once undone).
void note_alternate_screen(bool on);
void note_kitty_flags(bool on);

// Puts the terminal back as it was found: pops the keyboard flags while still
// on the alternate screen, ends synchronized output, resets colours, shows the
// cursor, leaves the alternate screen, restores the mode. Async-signal-safe.
void restore_terminal() noexcept;

// Ctrl+C that arrived as a key (kitty protocol, or a script byte): restores
// the terminal and ends the process with SIGINT, as the signal would.
[[noreturn]] void end_by_interrupt();

// A descriptor that becomes readable after the terminal was resized or the
// game came back from a stop; -1 when neither is watched. take_wake()
// empties it and says if anything came.
int wake_fd();
bool take_wake();
// Counts the continues after a stop so far: a part that keeps the count it
// last saw knows when its held keys went stale.
long continues();

}  // namespace mzq::posix
