// Text to the console or to a redirected standard handle; see console_text.h.
#include "platform/windows/console_text.h"

#include <algorithm>
#include <string>

#include "platform/windows/wide.h"

namespace mzq {
namespace {

// Writes all of text in pieces through write(handle, data, count, &written);
// stops early only if a write fails. Old consoles refuse very long writes;
// 8K characters is safe everywhere.
template <class Text, class Write>
void write_all(HANDLE h, const Text& text, Write write) {
    constexpr std::size_t max_chunk = 8192;
    std::size_t done = 0;
    while (done < text.size()) {
        auto chunk = static_cast<DWORD>(std::min(text.size() - done, max_chunk));
        DWORD n = 0;
        if (!write(h, text.data() + done, chunk, &n, nullptr) || n == 0) return;
        done += n;
    }
}

}  // namespace

bool is_console(HANDLE h) {
    DWORD mode;
    return GetConsoleMode(h, &mode) != 0;
}

void write_text(HANDLE h, bool to_console, std::string_view utf8) {
    if (to_console) {
        write_all(h, widen(utf8), WriteConsoleW);
    } else {
        write_all(h, utf8, WriteFile);
    }
}

}  // namespace mzq
