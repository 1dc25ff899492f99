// GBK to UTF-8 with the C library's iconv, for the notice file, which is GBK
// on disk while the terminal takes UTF-8.
#include "text/text.h"

#include <errno.h>
#include <iconv.h>

#include "platform/platform.h"

namespace mzq {
namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD";  // U+FFFD
const iconv_t no_converter = reinterpret_cast<iconv_t>(-1);

// Code page 936 goes by either name, depending on the C library.
iconv_t open_gbk() {
    for (const char* name : {"CP936", "GBK"}) {
        iconv_t cd = iconv_open("UTF-8", name);
        if (cd != no_converter) return cd;
    }
    return no_converter;
}

// Without a converter, ASCII still reads and every other character is replaced.
std::string ascii_only(std::string_view gbk) {
    std::string out;
    for (std::size_t pos = 0; pos < gbk.size(); pos += gbk_char_size(gbk, pos)) {
        auto b = static_cast<unsigned char>(gbk[pos]);
        if (b < 0x80) {
            out += gbk[pos];
        } else {
            out += replacement;
        }
    }
    return out;
}

}  // namespace

std::string gbk_to_utf8(std::string_view gbk) {
    iconv_t cd = open_gbk();
    if (cd == no_converter) return ascii_only(gbk);
    std::string out;
    char buf[1024];
    std::size_t pos = 0;
    while (pos < gbk.size()) {
        // iconv takes a non-const input pointer but never writes through it.
        char* in = const_cast<char*>(gbk.data() + pos);
        std::size_t in_left = gbk.size() - pos;
        char* to = buf;
        std::size_t to_left = sizeof buf;
        std::size_t done = iconv(cd, &in, &in_left, &to, &to_left);
        int err = errno;
        out.append(buf, static_cast<std::size_t>(to - buf));
        pos = gbk.size() - in_left;
        if (done != static_cast<std::size_t>(-1) || err == E2BIG) continue;
        // An invalid or unfinished character: one U+FFFD for it, then go on.
        out += replacement;
        pos += gbk_char_size(gbk, pos);
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return out;
}

}  // namespace mzq
