// The command line of a Windows process, built from an argument vector so
// that the child's C runtime (or CommandLineToArgvW) splits it back into
// exactly those arguments. No shell ever sees it.
#pragma once

#include <string>
#include <vector>

namespace mzq {

// Quotes one argument when it is empty or holds a blank or a double quote;
// backslashes are doubled only where they precede a quote.
std::string quote_argument(const std::string& arg);
// The arguments, each quoted as needed, joined by single spaces.
std::string command_line(const std::vector<std::string>& args);

}  // namespace mzq
