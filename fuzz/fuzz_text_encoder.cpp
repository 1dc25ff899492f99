// Fuzzes the terminal's text encoder (UTF-8 to GBK and GB18030 through iconv,
// with a character cut between two writes held until its rest arrives) and
// the width rules that lay text out in columns. Any bytes, split anywhere,
// must encode exactly as the same bytes written at once, and every width
// must agree with the sum of its glyphs.
//
// Input: the first byte picks where the text is split (a split every
// (byte % 7) + 1 bytes); the rest is the text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/posix/text_encoder.h"
#include "platform/screen/screen.h"
#include "text/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::size_t step = data[0] % 7 + 1;
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    // The encoders are made once: opening iconv costs more than a run, and
    // every run ends with a line break, which leaves nothing held.
    static mzq::posix::text_encoder encoders[3][2] = {
        {mzq::posix::text_encoder("GBK"), mzq::posix::text_encoder("GBK")},
        {mzq::posix::text_encoder("GB18030"), mzq::posix::text_encoder("GB18030")},
        {mzq::posix::text_encoder("UTF-8"), mzq::posix::text_encoder("UTF-8")}};
    for (auto& [whole, split] : encoders) {
        std::string at_once = whole(text) + whole("\n");
        std::string in_pieces;
        for (std::size_t at = 0; at < text.size(); at += step)
            in_pieces += split(text.substr(at, step));
        in_pieces += split("\n");
        if (in_pieces != at_once) __builtin_trap();
        for (std::size_t pos = 0; pos < at_once.size();) {
            std::size_t n = mzq::gbk_char_size(at_once, pos);
            if (n < 1 || n > 2 || pos + n > at_once.size()) __builtin_trap();
            pos += n;
        }
    }

    int columns = 0;
    long gbk = 0;
    for (std::string_view rest = text; !rest.empty();) {
        char32_t cp;
        std::size_t n = mzq::utf8_decode(rest, cp);
        if (n < 1 || n > rest.size()) __builtin_trap();
        int w = mzq::glyph_width(cp);
        if (w < 0 || w > 2) __builtin_trap();
        columns += w;
        gbk += mzq::gbk_bytes(cp);
        if (mzq::utf8_decode(mzq::utf8_encode(cp), cp) == 0) __builtin_trap();
        rest.remove_prefix(n);
    }
    if (columns != mzq::text_width(text) || gbk < 0) __builtin_trap();

    // The screen model lays the same text out without reaching past its edge.
    mzq::screen s(4, 7);
    s.write(text);
    if (s.cursor_row() < 0 || s.cursor_row() >= 4 || s.cursor_col() < 0 || s.cursor_col() >= 7) {
        __builtin_trap();
    }
    return 0;
}
