// UTF-8 text to a standard handle of the Windows console: as UTF-16 to a
// console, where it then shows in whatever code page the console has, and as
// the bytes themselves to a file or a pipe.
#pragma once

#include <windows.h>

#include <string_view>

namespace mzq {

// Is the handle a console rather than a file or a pipe?
bool is_console(HANDLE h);

// Writes all of utf8 (as UTF-16 when to_console); stops early only if a write
// fails.
void write_text(HANDLE h, bool to_console, std::string_view utf8);

}  // namespace mzq
