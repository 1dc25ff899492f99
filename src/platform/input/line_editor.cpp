// Typing a line in raw mode; see line_editor.h.
#include "platform/input/line_editor.h"

#include "platform/input/keys.h"
#include "text/text.h"

namespace mzq {
namespace {

constexpr char backspace = 0x08, ctrl_d = 0x04, ctrl_u = 0x15, ctrl_w = 0x17, del = 0x7f;

bool continuation(char ch) {
    return (static_cast<unsigned char>(ch) & 0xc0) == 0x80;
}

}  // namespace

line_editor::result line_editor::feed(std::string& bytes, bool at_end) {
    std::size_t pos = 0;
    result out = result::typing;
    while (out == result::typing && pos < bytes.size()) {
        std::string_view rest = std::string_view(bytes).substr(pos);
        char b = rest[0];
        bool partner = after_cr_ && b == '\n';
        after_cr_ = false;
        if (b == '\r' || b == '\n') {
            ++pos;
            if (partner) continue;
            after_cr_ = b == '\r';
            out = result::done;
            continue;
        }
        key_event ev;
        std::size_t used = decode_key(rest, at_end, ev);
        if (used == 0) break;  // the rest of a character or sequence is still to come
        pos += used;
        if (b == del || b == backspace) {
            erase_char();
        } else if (b == ctrl_u) {
            text_.clear();
        } else if (b == ctrl_w) {
            erase_word();
        } else if (b == ctrl_d) {
            if (text_.empty()) out = result::closed;
        } else if (static_cast<unsigned char>(b) >= 0x20 && text_.size() + used <= max_bytes) {
            text_.append(rest.substr(0, used));
        }
        // Any other control byte or escape sequence types nothing.
    }
    bytes.erase(0, pos);
    return out;
}

// Erases the last character: a whole UTF-8 sequence, or one byte of a
// broken one.
void line_editor::erase_char() {
    if (text_.empty()) return;
    std::size_t start = text_.size() - 1;
    while (start > 0 && text_.size() - start < 4 && continuation(text_[start])) --start;
    char32_t cp;
    if (start + utf8_decode(std::string_view(text_).substr(start), cp) != text_.size()) {
        start = text_.size() - 1;
    }
    text_.erase(start);
}

// Erases the blanks before the cursor, then the word before them.
void line_editor::erase_word() {
    std::size_t end = text_.find_last_not_of(" \t");
    if (end == std::string::npos) {
        text_.clear();
        return;
    }
    std::size_t space = text_.find_last_of(" \t", end);
    text_.erase(space == std::string::npos ? 0 : space + 1);
}

std::string echo_change(std::string_view shown, std::string_view now) {
    std::size_t same = 0;
    while (same < shown.size() && same < now.size() && shown[same] == now[same]) ++same;
    while (same > 0 && same < shown.size() && continuation(shown[same])) --same;
    std::size_t columns = static_cast<std::size_t>(text_width(shown.substr(same)));
    std::string out(columns, '\b');
    out.append(columns, ' ');
    out.append(columns, '\b');
    out += now.substr(same);
    return out;
}

}  // namespace mzq
