// The pure text helpers; see text.h.
#include "text/text.h"

namespace mzq {
namespace {
bool is_lead(unsigned char b) {
    return b >= 0x81 && b <= 0xfe;
}
bool is_trail(unsigned char b) {
    return b >= 0x40 && b <= 0xfe && b != 0x7f;
}
}  // namespace

std::size_t gbk_char_size(std::string_view text, std::size_t pos) {
    if (pos + 1 < text.size() && is_lead(static_cast<unsigned char>(text[pos])) &&
        is_trail(static_cast<unsigned char>(text[pos + 1]))) {
        return 2;
    }
    return 1;
}

std::size_t utf8_decode(std::string_view text, char32_t& cp) {
    auto b = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = b(0);
    std::size_t n = lead < 0x80                    ? 1
                    : lead >= 0xf0 && lead <= 0xf4 ? 4
                    : lead >= 0xe0 && lead <= 0xef ? 3
                    : lead >= 0xc2 && lead < 0xe0  ? 2
                                                   : 0;
    if (n == 0) {
        cp = 0xfffd;
        return 1;
    }
    if (n == 1) {
        cp = lead;
        return 1;
    }
    // A broken character is its lead and the continuation bytes that follow
    // it, whether a byte that continues nothing or the end of the text cuts
    // it short: the same bytes, however much text comes after them.
    char32_t value = lead & (0x7f >> n);
    for (std::size_t i = 1; i < n; ++i) {
        if (i == text.size() || (b(i) & 0xc0) != 0x80) {
            cp = 0xfffd;
            return i;
        }
        value = (value << 6) | (b(i) & 0x3f);
    }
    cp = value;
    return n;
}

std::string utf8_encode(char32_t cp) {
    std::string out;
    utf8_append(out, cp);
    return out;
}

void utf8_append(std::string& out, char32_t cp) {
    char bytes[4];
    out.append(bytes, utf8_put(bytes, cp));
}

int text_width(std::string_view utf8) {
    int width = 0;
    while (!utf8.empty()) {
        char32_t cp;
        utf8.remove_prefix(utf8_decode(utf8, cp));
        width += glyph_width(cp);
    }
    return width;
}

int gbk_bytes(char32_t cp) {
    return cp < 0x80 ? 1 : 2;
}

}  // namespace mzq
