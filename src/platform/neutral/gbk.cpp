// GBK character boundaries; see gbk.h.
#include "platform/neutral/gbk.h"

namespace mzq {
namespace {
bool is_lead(unsigned char b) {
    return b >= 0x81 && b <= 0xfe;
}
// Trail bytes run 0x40-0xFE but skip 0x7F (DEL).
bool is_trail(unsigned char b) {
    return b >= 0x40 && b <= 0xfe && b != 0x7f;
}
}  // namespace

// The pos + 1 check means a lead byte in the last position counts as one byte.
std::size_t gbk_char_size(std::string_view text, std::size_t pos) {
    if (pos + 1 < text.size() && is_lead(static_cast<unsigned char>(text[pos])) &&
        is_trail(static_cast<unsigned char>(text[pos + 1]))) {
        return 2;
    }
    return 1;
}

}  // namespace mzq
