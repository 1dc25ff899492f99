// What the game changes on its terminal, and the undoing of it on every way
// out: normal end, end of input, error exits, Ctrl+C, SIGTERM, SIGHUP, fatal
// signals and std::terminate. The state is a few flags that each step sets
// once it has succeeded, so restore() is safe inside a signal handler and
// harmless when run twice.
#pragma once

#include <termios.h>

namespace mzq::posix {

// Installs the handlers that restore the terminal. saved is the mode standard
// input had at start (nullptr when it is no terminal); escapes tells whether
// standard output is a terminal that the restore may send escapes to. Also
// watches SIGWINCH when escapes is set. Call once, before changing anything.
void guard_terminal(const termios* saved, bool escapes);

// The mode standard input had at start.
const termios& saved_mode();

// Each change, recorded once it is made (and cleared once undone).
void note_raw_mode(bool on);
void note_alternate_screen(bool on);
void note_kitty_flags(bool on);

// Puts the terminal back as it was found: pops the keyboard flags while still
// on the alternate screen, ends synchronized output, resets colours, shows the
// cursor, leaves the alternate screen, restores the mode. Async-signal-safe.
void restore_terminal() noexcept;

// Ctrl+C that arrived as a key (kitty protocol, or a script byte): restores
// the terminal and ends the process with SIGINT, as the signal would.
[[noreturn]] void end_by_interrupt();

// A descriptor that becomes readable after the terminal was resized; -1 when
// resizes are not watched. take_resize() empties it and says if one came.
int resize_fd();
bool take_resize();

}  // namespace mzq::posix
