// Messages outside the game's screens in the browser: UTF-8 as they are,
// which the page's terminal reads from the game's standard streams, as are
// the names its runtime hands the game.
#include <cstdio>

#include "platform/platform.h"

namespace mzq {

void print_message(std::string_view utf8, bool to_error) {
    std::FILE* stream = to_error ? stderr : stdout;
    std::fwrite(utf8.data(), 1, utf8.size(), stream);
    std::fflush(stream);
}

std::string system_text(std::string_view bytes) {
    return std::string(bytes);
}

}  // namespace mzq
