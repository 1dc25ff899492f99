// Typing a line in raw mode; see line_editor.h.
#include "platform/input/line_editor.h"

#include "platform/input/keys.h"
#include "text/text.h"

namespace mzq {
namespace {

constexpr unsigned char esc = 0x1b, del = 0x7f;
constexpr std::string_view replacement = "\xef\xbf\xbd";  // U+FFFD

bool continuation(char ch) {
    return (static_cast<unsigned char>(ch) & 0xc0) == 0x80;
}

// Bytes a UTF-8 character that starts with lead takes; 1 for a byte that
// starts none.
std::size_t utf8_size(unsigned char lead) {
    if (lead >= 0xc2 && lead <= 0xdf) return 2;
    if (lead >= 0xe0 && lead <= 0xef) return 3;
    if (lead >= 0xf0 && lead <= 0xf4) return 4;
    return 1;
}

// A control byte as a terminal's line mode echoes it: ^A for 0x01, ^? for
// DEL. A tab is a blank, shown as one.
std::string caret_form(unsigned char b) {
    if (b == '\t') return " ";
    return {'^', static_cast<char>(b ^ 0x40)};
}

// A character as shown: the C1 controls (U+0080-U+009F), which some
// terminals act on, as U+FFFD.
std::string_view shown_char(std::string_view utf8) {
    char32_t cp;
    utf8_decode(utf8, cp);
    return cp >= 0x80 && cp <= 0x9f ? replacement : utf8;
}

}  // namespace

std::size_t read_utf8_char(std::string_view bytes, bool at_end, std::string& utf8) {
    std::size_t size = utf8_size(static_cast<unsigned char>(bytes[0]));
    std::size_t used = 1;
    while (used < size && used < bytes.size() && continuation(bytes[used])) ++used;
    if (used < size && used == bytes.size() && !at_end) return 0;  // the rest may come
    char32_t cp;
    std::string_view ch = bytes.substr(0, used);
    // Only the shortest form of a scalar value is a character: overlong
    // forms and surrogates are broken bytes too.
    bool valid = used == size && utf8_decode(ch, cp) == used && utf8_encode(cp) == ch &&
                 !(cp >= 0xd800 && cp <= 0xdfff) && cp <= 0x10ffff;
    utf8.assign(valid ? ch : std::string_view());
    return used;
}

void line_editor::start() {
    text_.clear();
    shown_.clear();
    chars_.clear();
}

line_editor::result line_editor::feed(std::string& bytes, bool at_end) {
    std::size_t pos = 0;
    result out = result::typing;
    while (out == result::typing && pos < bytes.size()) {
        std::size_t used = take(std::string_view(bytes).substr(pos), at_end, out);
        if (used == 0) break;  // the rest of a character or sequence is still to come
        pos += used;
    }
    bytes.erase(0, pos);
    if (out == result::typing) drop_runaway_sequence(bytes);
    return out;
}

// Acts on the key or character at the front of rest; returns the bytes it
// took, 0 when they are not all there yet.
std::size_t line_editor::take(std::string_view rest, bool at_end, result& out) {
    auto b = static_cast<unsigned char>(rest[0]);
    bool partner = after_cr_ && b == '\n';
    after_cr_ = false;
    if (b == '\r' || b == '\n') {
        if (!partner) {
            after_cr_ = b == '\r';
            out = result::done;
        }
        return 1;
    }
    if (b == esc) {
        key_event ev;
        return decode_key(rest, at_end, ev);
    }
    if (b < 0x20 || b == del) {
        control(b, out);
        return 1;
    }
    std::string utf8;
    std::size_t used = read_char_(rest, at_end, utf8);
    if (used == 0) return 0;
    if (utf8.empty()) {
        type(rest.substr(0, used), replacement);
    } else {
        type(utf8, shown_char(utf8));
    }
    return used;
}

// An editing key acts; any other control byte is typed.
void line_editor::control(unsigned char b, result& out) {
    if (b == keys_.erase) {
        erase_char();
    } else if (b == keys_.kill) {
        start();
    } else if (b == keys_.word_erase) {
        erase_word();
    } else if (b == keys_.end_of_input) {
        if (text_.empty()) out = result::closed;
    } else {
        type(std::string(1, static_cast<char>(b)), caret_form(b));
    }
}

void line_editor::type(std::string_view bytes, std::string_view shown) {
    if (text_.size() + bytes.size() > max_bytes) return;
    text_ += bytes;
    shown_ += shown;
    chars_.push_back({bytes.size(), shown.size()});
}

void line_editor::erase_char() {
    if (chars_.empty()) return;
    text_.resize(text_.size() - chars_.back().bytes);
    shown_.resize(shown_.size() - chars_.back().shown);
    chars_.pop_back();
}

bool line_editor::last_is_blank() const {
    return chars_.back().bytes == 1 && (text_.back() == ' ' || text_.back() == '\t');
}

// Erases the blanks before the cursor, then the word before them.
void line_editor::erase_word() {
    while (!chars_.empty() && last_is_blank()) erase_char();
    while (!chars_.empty() && !last_is_blank()) erase_char();
}

std::string shown_text(std::string_view line) {
    std::string out;
    while (!line.empty()) {
        auto b = static_cast<unsigned char>(line[0]);
        std::size_t used = 1;
        if (b < 0x20 || b == del) {
            out += caret_form(b);
        } else {
            std::string utf8;
            used = read_utf8_char(line, true, utf8);
            out += utf8.empty() ? replacement : shown_char(utf8);
        }
        line.remove_prefix(used);
    }
    return out;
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
