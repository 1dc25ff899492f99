// Messages outside the game's screens on a POSIX system (the version, the
// help, a bad command line, a folder the game cannot use, the line after a
// wrong save code), in the locale's codeset as the screens are: a GBK or
// GB18030 terminal shows them, and a pipe carries them as the user's other
// programs write theirs. The names the system hands the game (arguments,
// paths) come in that codeset too, and are read back to UTF-8 to be shown.
#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "platform/posix/text_encoder.h"

namespace mzq {

void print_message(std::string_view utf8, bool to_error) {
    posix::text_encoder encode(posix::locale_codeset());
    const std::string text = encode(utf8) + encode.finish();
    std::FILE* stream = to_error ? stderr : stdout;
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

std::string system_text(std::string_view bytes) {
    const std::string codeset = posix::locale_codeset();
    if (codeset != "GBK" && codeset != "GB18030") return std::string(bytes);
    posix::text_decoder decode(codeset);
    std::string utf8, one;
    while (!bytes.empty()) {
        bytes.remove_prefix(decode.read_char(bytes, true, one));
        utf8 += one.empty() ? "?" : one;
    }
    return utf8;
}

}  // namespace mzq
