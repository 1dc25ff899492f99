// The shape of GBK (code page 936) text: which bytes belong together as one
// character. The notice board applies its byte markup per character, and the
// GBK decoders replace an undecodable character as one unit.
#pragma once

#include <cstddef>
#include <string_view>

namespace mzq {

// Bytes of the GBK character that starts at pos: 2 for a lead byte (0x81-0xFE)
// followed by a trail byte (0x40-0x7E, 0x80-0xFE), else 1. Never reaches past
// the end of text; pos must be inside it.
std::size_t gbk_char_size(std::string_view text, std::size_t pos);

}  // namespace mzq
