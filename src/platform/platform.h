// The OS services that the game needs besides the console calls: one
// implementation per platform (posix/, windows/, web/).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"

namespace mzq {

// Called first in main(), before anything opens a file. Standard input,
// output or error that is closed is opened on the null device, so that no
// file the game opens later takes its place (a closed input then reads as
// its end). A signal that ends the game stops and reaps a running download
// and removes the temporary file of a save or download on its way out.
void prepare_process();

// The console for this process: the terminal when standard input and output
// are terminals, else a plain stream console. Only main() calls it.
std::unique_ptr<backend> open_console();

// Decodes GBK (code page 936) bytes to UTF-8 with the system's converter;
// bytes it cannot decode become U+FFFD. Used by the notice board.
std::string gbk_to_utf8(std::string_view gbk);

// The process's own services: its arguments, its folder, its messages and its
// window. Only main() calls them.

// The command-line arguments after the program's name, in UTF-8 (Windows
// reads the wide command line, so any folder name comes through).
std::vector<std::string> program_arguments(int argc, char** argv);

// Writes a message outside the game's screens (the version, the usage, a bad
// command line) to standard output, or to standard error with to_error.
// Windows: as text to a console (UTF-16), as UTF-8 bytes when redirected.
// POSIX: in the locale's codeset as the screens are (GBK, GB18030 or else
// UTF-8), to a terminal and a pipe alike. The browser: UTF-8.
void print_message(std::string_view utf8, bool to_error);

// Text the system handed the game (an argument, a folder's path, an
// environment variable's value) as UTF-8, for the player to read. POSIX names
// things in the locale's codeset: under GBK or GB18030 the text is converted,
// a byte that starts no character becoming "?"; elsewhere it is UTF-8 already.
std::string system_text(std::string_view bytes);

// The user's language where the system keeps one of its own, as a locale or
// language name ("en-US"): Windows' user interface language. Empty where the
// language is the locale's, which the environment names (POSIX; the browser,
// whose environment holds the page's language).
std::string system_language();

// Names the console window while the game runs; the old name comes back
// when the program ends. Does nothing where the program has no window.
void set_console_title(std::string_view utf8);

// Before the program ends on a message: when the console window belongs to
// this process alone (Windows: it was opened for the game, as by a
// double-click) and its keyboard is the standard input, writes prompt and
// returns after a key press, so that the window does not close before the
// message is read. Elsewhere (a shell's window, a terminal) it returns at once.
void keep_window_open(std::string_view prompt);

// Fetches an https:// URL into the file at path with the command-line client
// curl, started without a shell, bounded to max_seconds in all. Only a 2xx
// reply with a body of 1 to max_bytes bytes replaces path (through a
// temporary file beside it); on any failure path is left as it was.
bool download(const std::string& url, const std::string& path, int max_seconds,
              std::size_t max_bytes);

// Replaces the file at path with bytes so that neither a crash nor a power
// cut leaves a torn or empty file: the bytes go to a new, uniquely named
// file beside it (never an existing file or link), which is flushed to disk
// and renamed over path; then the folder is flushed. The temporary file is
// removed on any failure. False when the new content is not in place.
bool replace_file(const std::string& path, std::string_view bytes);

// The start of a small file, and whether it was read.
struct small_file {
    // too_large: the file holds more than was asked for; bytes hold its start.
    enum status_t { ok, unreadable, too_large } status = unreadable;
    std::string bytes;
};
// Reads the regular file at path, at most max_bytes of it. Opening never
// waits: a FIFO, a device or a folder in its place is unreadable. A symbolic
// link is followed (an installed game may link its data files).
small_file read_small_file(const std::string& path, std::size_t max_bytes);

// Whether the game is released as a folder to unpack, the program beside
// its file/ and strings/ (the Windows zip): a notice found nowhere then
// means that the program was started without them, e.g. from inside the zip.
bool released_as_folder();

// The folder that holds this program's executable (UTF-8), with links
// resolved; empty where the platform cannot tell (the browser). An installed
// game finds its data folder from it, an unpacked zip started elsewhere its
// files.
std::string program_folder();

// Folders by their UTF-8 paths (Windows converts them to its own). The calls
// that can fail return the reason, or an empty string when they succeed.

// The current folder, absolute; empty when it cannot be read.
std::string current_folder();
std::string change_folder(const std::string& path);
// Makes path and every missing folder above it; a folder already there is fine.
std::string make_folders(const std::string& path);
// Writes a small file in folder and removes it again: whether a save can be
// made there.
std::string check_writable(const std::string& folder);
bool is_folder(const std::string& path);
bool path_exists(const std::string& path);
// Whether path starts at a root (POSIX: "/"; Windows also a backslash or a
// drive letter with its colon) rather than in the current folder.
bool is_absolute_path(std::string_view path);
// A path as the platform's own shell writes it, for the player to read: its
// system_text on POSIX, each "/" a backslash on Windows.
std::string native_path(std::string_view path);
// An environment variable as the platform's own shell names it: $NAME on
// POSIX, %NAME% on Windows.
std::string variable_reference(std::string_view name);

}  // namespace mzq
