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
// Appends the UTF-8 bytes of a code point to out.
void utf8_append(std::string& out, char32_t cp);

// Columns a code point takes on a terminal: 2 for East Asian wide glyphs.
int glyph_width(char32_t cp);
// The width of UTF-8 text in terminal columns.
int text_width(std::string_view utf8);

// Bytes of the GBK character that starts at pos: 2 for a lead byte (0x81-0xFE)
// followed by a trail byte (0x40-0x7E, 0x80-0xFE), else 1. Never reaches past
// the end of text; pos must be inside it.
std::size_t gbk_char_size(std::string_view text, std::size_t pos);
// GBK bytes of a code point, for pacing: 1 for ASCII, 2 for anything else.
int gbk_bytes(char32_t cp);

}  // namespace mzq
