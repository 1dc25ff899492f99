// Fuzzes the line editor as the terminal console runs it: typing in pieces
// as read() returns them, some late, in every codeset the game reads (UTF-8,
// GBK, GB18030), with the usual editing keys or others. Whatever is typed:
// - what is shown is valid UTF-8 without a control character, and the echo
//   that a terminal without a screen model is sent turns what it showed
//   into exactly that;
// - no line holds a line end, an ESC or an editing key, nor more than
//   max_bytes, and the bytes waiting stay bounded;
// - a terminal string slipped in between two pieces (after pieces that end
//   a character) changes no line and no typing.
//
// Input: a mode byte (bits 0-1 the codeset: GBK 1, GB18030 2, else UTF-8;
// bit 2 the editing keys of a terminal set to erase with Ctrl+H and no
// kill key; bit 3 a string slipped in, whose shape follows, see
// split_input.h), then the pieces.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/input/line_editor.h"
#include "platform/posix/text_encoder.h"
#include "split_input.h"
#include "text/text.h"

namespace {

using mzq::line_editor;
using mzq::fuzz::piece;

struct config {
    const char* codeset;
    mzq::editing_keys keys;
};

config config_of(std::uint8_t mode) {
    static const char* const codesets[] = {"UTF-8", "GBK", "GB18030", "UTF-8"};
    config c{codesets[mode & 3], {}};
    if (mode & 4) {
        c.keys.erase = 0x08;
        c.keys.kill = -1;
    }
    return c;
}

// Bytes of the longest common start of a and b that ends where a
// character of b ends.
std::size_t common_start(std::string_view a, std::string_view b) {
    std::size_t n = std::min(a.size(), b.size());
    if (std::memcmp(a.data(), b.data(), n) != 0) {  // else the shorter one is the start
        n = 0;
        while (a[n] == b[n]) ++n;
    }
    while (n > 0 && n < b.size() && (static_cast<unsigned char>(b[n]) & 0xc0) == 0x80) --n;
    return n;
}

// Strictly valid UTF-8 (shortest forms of scalar values) with no C0 or C1
// control and no DEL. Checks without allocating: it runs on every change.
bool shows_safely(std::string_view shown) {
    static constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    while (!shown.empty()) {
        auto lead = static_cast<unsigned char>(shown[0]);
        std::size_t size = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
        char32_t cp;
        std::size_t used = mzq::utf8_decode(shown, cp);
        if (used != size || cp < least[size] || cp > 0x10ffff) return false;
        if (cp >= 0xd800 && cp <= 0xdfff) return false;
        if (cp == 0xfffd && shown.substr(0, 3) != "\xef\xbf\xbd") return false;
        if (cp < 0x20 || (cp >= 0x7f && cp <= 0x9f)) return false;
        shown.remove_prefix(used);
    }
    return true;
}

// A terminal's line that receives the echo: glyphs at the cursor (a wide
// one takes two columns), and backspaces that move back one column.
class echo_line {
  public:
    void receive(std::string_view echo) {
        while (!echo.empty()) {
            char32_t cp;
            echo.remove_prefix(mzq::utf8_decode(echo, cp));
            if (cp == U'\b') {
                if (cursor_ > 0) --cursor_;
                continue;
            }
            put(cp);
            if (mzq::glyph_width(cp) == 2) put(0);
        }
    }
    // Whether it shows exactly text up to the cursor and blanks after it.
    bool shows(std::string_view text) const {
        std::size_t col = 0;
        while (!text.empty()) {
            char32_t cp;
            text.remove_prefix(mzq::utf8_decode(text, cp));
            if (col >= cursor_ || cells_[col] != cp) return false;
            col += static_cast<std::size_t>(mzq::glyph_width(cp));
        }
        if (col != cursor_) return false;
        for (std::size_t i = col; i < cells_.size(); ++i)
            if (cells_[i] != U' ') return false;
        return true;
    }

  private:
    void put(char32_t cp) {
        if (cells_.size() <= cursor_) cells_.resize(cursor_ + 1, U' ');
        cells_[cursor_++] = cp;
    }
    std::vector<char32_t> cells_;
    std::size_t cursor_ = 0;
};

// The decoders of the codesets, made once: iconv_open is costly.
mzq::posix::text_decoder& decoder_for(const char* codeset) {
    static mzq::posix::text_decoder utf8("UTF-8"), gbk("GBK"), gb18030("GB18030");
    std::string_view name = codeset;
    return name == "GBK" ? gbk : name == "GB18030" ? gb18030 : utf8;
}

void check_line(const std::string& text, const config& c) {
    if (text.size() > line_editor::max_bytes) __builtin_trap();
    for (char ch : text) {
        int b = static_cast<unsigned char>(ch);
        if (ch == '\r' || ch == '\n' || ch == '\x1b') __builtin_trap();
        if (b == c.keys.erase || b == c.keys.kill || b == c.keys.word_erase) __builtin_trap();
    }
}

// What the typing came to: the lines ended (an end of input as
// "<closed>"), then the line still typed; and whether, when the pieces
// ended, none of it was left half-typed.
struct typing {
    std::vector<std::string> lines;
    bool ends_whole = true;
};

typing type(const config& c, std::vector<piece> pieces) {
    mzq::posix::text_decoder& decoder = decoder_for(c.codeset);
    line_editor editor(c.keys, [&decoder](std::string_view b, bool at_end, std::string& utf8) {
        return decoder.read_char(b, at_end, utf8);
    });
    mzq::fuzz::piece_reader reader(std::move(pieces));
    std::size_t bound = 1024 + 8 + reader.largest();
    typing out;
    std::string buf;
    echo_line terminal;
    editor.start();
    for (;;) {
        std::string before = editor.shown();
        line_editor::result got = editor.feed(buf, false);
        if (got == line_editor::result::typing && !buf.empty() && !reader.read(buf, true)) {
            if (reader.ended()) out.ends_whole = false;
            got = editor.feed(buf, true);
            // Taken as it stands, every byte goes.
            if (got == line_editor::result::typing && !buf.empty()) __builtin_trap();
        }
        const std::string& now = editor.shown();
        if (!shows_safely(std::string_view(now).substr(common_start(before, now))))
            __builtin_trap();
        terminal.receive(mzq::echo_change(before, now));
        // Whole lines are checked on every change while short, and always
        // when they end: a long line checked on every byte costs its square.
        bool whole = got != line_editor::result::typing || now.size() < 256;
        if (whole && !terminal.shows(now)) __builtin_trap();
        if (whole) check_line(editor.text(), c);
        if (buf.size() > bound) __builtin_trap();
        if (got != line_editor::result::typing) {
            out.lines.push_back(got == line_editor::result::done ? editor.text() : "<closed>");
            editor.start();
            terminal = echo_line();  // the next line starts on a line of its own
            continue;
        }
        if (buf.empty() && !reader.read(buf, false)) break;
    }
    if (!terminal.shows(editor.shown())) __builtin_trap();
    check_line(editor.text(), c);
    out.lines.push_back(editor.text());
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::uint8_t mode = data[0];
    ++data;
    --size;
    config c = config_of(mode);
    mzq::fuzz::slipped_string slipped{0, {}};
    if (mode & 8) slipped = mzq::fuzz::slipped_string_of(data, size);
    std::vector<piece> pieces = mzq::fuzz::pieces_of(data, size);
    typing typed = type(c, pieces);
    if (slipped.pieces.empty()) return 0;
    // The string comes where the typing before it ends whole: no character,
    // sequence or CR LF that it could cut.
    std::vector<piece> before(pieces.begin(), pieces.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                                   slipped.after, pieces.size())));
    std::string bytes = mzq::fuzz::bytes_before(before, before.size());
    if (!type(c, before).ends_whole || (!bytes.empty() && bytes.back() == '\r')) return 0;
    if (type(c, mzq::fuzz::with_string(pieces, slipped)).lines != typed.lines) __builtin_trap();
    return 0;
}
