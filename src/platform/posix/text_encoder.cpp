// Output encoding; see text_encoder.h.
#include "platform/posix/text_encoder.h"

#include <langinfo.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>

#include "platform/input/line_editor.h"
#include "platform/screen/screen.h"
#include "text/text.h"

namespace mzq::posix {

bool known_plain_locale(std::string_view name) {
    if (name.empty() || name == "C" || name == "POSIX") return true;
    std::string lower;
    for (char ch : name) lower += ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
    return lower.find(".utf-8") != std::string::npos || lower.find(".utf8") != std::string::npos;
}

namespace {
// The locale name LC_CTYPE takes from the environment, the first of
// LC_ALL, LC_CTYPE and LANG that is set and not empty.
std::string_view ctype_locale_name() {
    for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(var);
        if (value != nullptr && *value != '\0') return value;
    }
    return "";
}
}  // namespace

// Most locales name their codeset, and loading one only to learn that it
// is UTF-8 costs the start-up several files; only the others are loaded.
std::string locale_codeset() {
    if (known_plain_locale(ctype_locale_name())) return "UTF-8";
    std::string previous = std::setlocale(LC_CTYPE, nullptr);
    std::string codeset = "UTF-8";
    if (std::setlocale(LC_CTYPE, "")) codeset = nl_langinfo(CODESET);
    std::setlocale(LC_CTYPE, previous.c_str());
    return codeset;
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

std::string text_encoder::finish() {
    if (tail_.empty()) return {};
    tail_.clear();
    return "?";
}

namespace {

bool gb_lead(unsigned char b) {
    return b >= 0x81 && b <= 0xfe;
}
bool gb_digit(unsigned char b) {
    return b >= 0x30 && b <= 0x39;
}

// Bytes the character at the front of GBK or GB18030 text takes: 1 for
// ASCII and for a byte that starts no character, 2 for a lead byte and its
// trail, 4 for GB18030's lead, digit, lead, digit; 0 when the end of bytes
// cuts such a character short.
std::size_t gb_char_size(std::string_view bytes, bool four_byte) {
    auto at = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (!gb_lead(at(0))) return 1;
    if (bytes.size() < 2) return 0;
    if (at(1) >= 0x40 && at(1) <= 0xfe && at(1) != 0x7f) return 2;
    if (!four_byte || !gb_digit(at(1))) return 1;
    if (bytes.size() < 3) return 0;
    if (!gb_lead(at(2))) return 1;
    if (bytes.size() < 4) return 0;
    return gb_digit(at(3)) ? 4 : 1;
}

}  // namespace

text_decoder::text_decoder(const std::string& codeset) {
    if (codeset == "GBK" || codeset == "GB18030") cd_ = iconv_open("UTF-8", codeset.c_str());
    four_byte_ = codeset == "GB18030";
}

text_decoder::~text_decoder() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
}

std::size_t text_decoder::read_char(std::string_view bytes, bool at_end, std::string& utf8) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) return read_utf8_char(bytes, at_end, utf8);
    std::size_t size = gb_char_size(bytes, four_byte_);
    if (size == 0) size = at_end ? 1 : 0;  // a lead byte whose partner never came
    utf8.clear();
    if (size == 0) return 0;
    if (static_cast<unsigned char>(bytes[0]) < 0x80) {
        utf8.assign(bytes.substr(0, 1));
        return 1;
    }
    if (size == 1) return 1;  // no character
    char in[4], out[8];
    bytes.copy(in, size);
    char* src = in;
    char* dst = out;
    std::size_t left = size, room = sizeof out;
    // A character of the right shape that the codeset leaves unassigned is
    // no character either, but all its bytes go together.
    if (iconv(cd_, &src, &left, &dst, &room) != static_cast<std::size_t>(-1) && left == 0)
        utf8.assign(out, static_cast<std::size_t>(dst - out));
    return size;
}

}  // namespace mzq::posix
