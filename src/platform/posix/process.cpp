// The process's own services on POSIX systems, and in the browser build,
// whose runtime is a POSIX one: arguments are UTF-8 bytes as they come; the
// user's language is the locale's, in the environment (the browser's runtime
// puts the page's language there); a terminal window belongs to its shell and
// the page is the browser's, so neither takes the game's title nor needs to
// be kept open. Messages are written apart, in the terminal's codeset
// (messages.cpp) or the page's UTF-8 (web/messages.cpp).
#include <string>
#include <vector>

#include "platform/platform.h"

namespace mzq {

std::vector<std::string> program_arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

// A POSIX game is installed (its notice in the data folder), played from a
// build tree or run in the browser: none of them is a folder to unpack.
bool released_as_folder() {
    return false;
}

std::string variable_reference(std::string_view name) {
    return "$" + std::string(name);
}

std::string system_language() {
    return {};
}

void set_console_title(std::string_view) {}

void keep_window_open(std::string_view) {}

}  // namespace mzq
