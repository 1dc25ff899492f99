// The OS services that the game needs besides the console calls: one
// implementation per platform (posix/, windows/, web/).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/backend.h"

namespace mzq {

// The console for this process: the terminal when standard input and output
// are terminals, else a plain stream console. Only main() calls it.
std::unique_ptr<backend> open_console();

// Decodes GBK (code page 936) bytes to UTF-8 with the system's converter;
// bytes it cannot decode become U+FFFD. Used by the notice board.
std::string gbk_to_utf8(std::string_view gbk);

// Fetches an https:// URL into the file at path with the command-line client
// curl, started without a shell, bounded to max_seconds in all. Returns true
// only when the whole file arrived; on failure path is left absent.
bool download(const std::string& url, const std::string& path, int max_seconds);

// The folder that holds this program's executable, with links resolved;
// empty where the platform cannot tell (the browser). An installed game finds
// its data folder from it.
std::filesystem::path program_folder();

}  // namespace mzq
