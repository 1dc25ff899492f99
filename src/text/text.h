// Small pure text helpers that the game and the platform parts share: UTF-8
// decoding, terminal column widths, and the shape of GBK (code page 936) text.
// Byte rules that the game defines on GBK (typewriter pacing, the notice
// board's markup) need to know which bytes belong together as one character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace mzq {

// Decodes one UTF-8 code point from the front of text; returns bytes used
// (at least 1). A broken character (a byte that starts none, or a lead byte
// with fewer continuation bytes than it needs) decodes as one U+FFFD.
std::size_t utf8_decode(std::string_view text, char32_t& cp);
std::string utf8_encode(char32_t cp);
// Writes the UTF-8 bytes of a code point (1 to 4) at out; returns how many.
inline std::size_t utf8_put(char* out, char32_t cp) {
    if (cp < 0x80) {
        out[0] = static_cast<char>(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = static_cast<char>(0xc0 | (cp >> 6));
        out[1] = static_cast<char>(0x80 | (cp & 0x3f));
        return 2;
    }
    if (cp < 0x10000) {
        out[0] = static_cast<char>(0xe0 | (cp >> 12));
        out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out[2] = static_cast<char>(0x80 | (cp & 0x3f));
        return 3;
    }
    out[0] = static_cast<char>(0xf0 | (cp >> 18));
    out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
    out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
    out[3] = static_cast<char>(0x80 | (cp & 0x3f));
    return 4;
}
// Appends the UTF-8 bytes of a code point to out.
void utf8_append(std::string& out, char32_t cp);

// Columns a code point takes on a terminal: 2 for East Asian wide glyphs.
constexpr int glyph_width(char32_t cp) {
    if (cp < 0x1100) return 1;                   // ASCII and the rest below the first wide range
    if (cp >= 0x4e00 && cp <= 0x9fff) return 2;  // the common Chinese glyphs, asked most
    constexpr char32_t wide[][2] = {
        {0x1100, 0x115f}, {0x2e80, 0x303e}, {0x3041, 0x33ff},   {0x3400, 0x4dbf},
        {0xa000, 0xa4cf}, {0xac00, 0xd7a3}, {0xf900, 0xfaff},   {0xfe30, 0xfe4f},
        {0xff00, 0xff60}, {0xffe0, 0xffe6}, {0x20000, 0x3fffd},
    };
    for (const auto& range : wide) {
        if (cp >= range[0] && cp <= range[1]) return 2;
    }
    return 1;
}
// The width of UTF-8 text in terminal columns.
int text_width(std::string_view utf8);

// Bytes of the GBK character that starts at pos: 2 for a lead byte (0x81-0xFE)
// followed by a trail byte (0x40-0x7E, 0x80-0xFE), else 1. Never reaches past
// the end of text; pos must be inside it.
std::size_t gbk_char_size(std::string_view text, std::size_t pos);
// GBK bytes of a code point, for pacing: 1 for ASCII, 2 for anything else.
int gbk_bytes(char32_t cp);

}  // namespace mzq
