// Messages outside the game's screens on a POSIX system (the version, the
// help, a bad command line, a folder the game cannot use, the line after a
// wrong save code), in the locale's codeset as the screens are: a GBK or
// GB18030 terminal shows them, and a pipe carries them as the user's other
// programs write theirs.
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

}  // namespace mzq
