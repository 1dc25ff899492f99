// The process's way out beside the terminal: standard streams that must not
// be closed, signals that end the game, and what such a signal must clean up
// first: a running download (curl) and the temporary file of a save or a
// download. Each is noted while it exists, in a form that a signal handler
// can read.
#pragma once

#include <sys/types.h>

namespace mzq::posix {

// Opens a closed standard input, output or error on /dev/null, ignores
// SIGXFSZ (a write over the file size limit then fails, and the failure is
// shown), and makes every signal whose default ends the process clean up
// and restore the terminal before it does: the common ones and the
// program's own faults through a handler, the rare ones from outside (see
// signal_fd) as they come. Called once, first thing in main().
void guard_process();

// Where the system has it (Linux), the rare signals from outside (SIGUSR1
// and the like, the real-time ones) are blocked and come through this
// descriptor, so that no handler is set for each of them; every wait of the
// game polls it, and take_signals() ends the game by the first one that
// came (one the game was started ignoring is dropped). -1 elsewhere: there
// those signals have handlers of their own.
int signal_fd();
void take_signals();

// The child that runs now (0: none), the leader of its own process group;
// a fatal signal kills the group and reaps the child.
void note_child(pid_t pid);
// The temporary file that exists now (nullptr: none); a fatal signal
// removes it. The path is copied; at most 4095 bytes are kept.
void note_temp_file(const char* path);

// Kills the noted child's group, reaps the child and removes the noted file.
// Async-signal-safe.
void clean_up_for_exit() noexcept;

}  // namespace mzq::posix
