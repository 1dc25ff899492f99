// UTF-8 and UTF-16 conversions of the Windows back end: the console and the
// process API take UTF-16, the game holds UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace mzq {

// Invalid input becomes U+FFFD.
std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

}  // namespace mzq
