// The OS services that the game needs besides the console calls: one
// implementation per platform (posix/, windows/, web/).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"

namespace mzq {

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
// command line) to standard output, or to standard error with to_error: as
// text to a console (Windows: UTF-16), as UTF-8 bytes when redirected.
void print_message(std::string_view utf8, bool to_error);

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
// curl, started without a shell, bounded to max_seconds in all. Returns true
// only when the whole file arrived; on failure path is left absent.
bool download(const std::string& url, const std::string& path, int max_seconds);

// The folder that holds this program's executable, with links resolved;
// empty where the platform cannot tell (the browser). An installed game finds
// its data folder from it, an unpacked zip started elsewhere its files.
std::filesystem::path program_folder();

}  // namespace mzq
