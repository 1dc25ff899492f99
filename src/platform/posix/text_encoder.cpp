// Output encoding; see text_encoder.h.
#include "platform/posix/text_encoder.h"

#include <langinfo.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>

#include "platform/screen/screen.h"
#include "text/text.h"

namespace mzq::posix {

bool known_plain_locale(std::string_view name) {
    if (name.empty() || name == "C" || name == "POSIX") return true;
    std::string lower;
    for (char ch : name) lower += ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
    return lower.find(".utf-8") != std::string::npos || lower.find(".utf8") != std::string::npos;
}

// The locale name LC_CTYPE takes from the environment, the first of
// LC_ALL, LC_CTYPE and LANG that is set and not empty.
std::string_view ctype_locale_name() {
    for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(var);
        if (value != nullptr && *value != '\0') return value;
    }
    return "";
}

// Most locales name their codeset, and loading one only to learn that it
// is UTF-8 costs the start-up several files; only the others are loaded.
text_encoder text_encoder::for_locale() {
    if (known_plain_locale(ctype_locale_name())) return text_encoder("UTF-8");
    std::string previous = std::setlocale(LC_CTYPE, nullptr);
    std::string codeset = "UTF-8";
    if (std::setlocale(LC_CTYPE, "")) codeset = nl_langinfo(CODESET);
    std::setlocale(LC_CTYPE, previous.c_str());
    return text_encoder(codeset);
}

text_encoder::text_encoder(const std::string& codeset) {
    if (codeset == "GBK" || codeset == "GB18030") cd_ = iconv_open(codeset.c_str(), "UTF-8");
}

text_encoder::~text_encoder() {
    if (cd_ != none()) iconv_close(cd_);
}

std::string text_encoder::operator()(std::string_view utf8) {
    if (cd_ == none()) return std::string(utf8);
    std::string in = tail_ + std::string(utf8);
    tail_.clear();
    std::string out;
    char* src = in.data();
    std::size_t left = in.size();
    char buf[4096];
    while (left > 0) {
        char* dst = buf;
        std::size_t room = sizeof buf;
        std::size_t r = iconv(cd_, &src, &left, &dst, &room);
        out.append(buf, static_cast<std::size_t>(dst - buf));
        if (r != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
        if (errno == EINVAL) {  // the end holds part of a character
            tail_.assign(src, left);
            break;
        }
        // A character the codeset lacks (or a broken one): one "?" for it.
        // A broken one that reaches the end may yet be completed, or broken
        // otherwise, by the next write: it waits for it.
        char32_t cp;
        std::size_t n = utf8_decode(std::string_view(src, left), cp);
        if (n == left && cp == 0xfffd) {
            tail_.assign(src, left);
            break;
        }
        src += n;
        left -= n;
        out += '?';
    }
    return out;
}

}  // namespace mzq::posix
