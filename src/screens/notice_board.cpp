// The notice board (Ctrl+Z on the main menu): the notice file's first 17
// bytes as a blue header, then the rest through a one-byte markup (space: line
// break, L: the title, D: 54 blanks, E: 49 blanks). The file is GBK; the
// header length and the markup work on its bytes, and each piece is decoded
// for the console only when it is written.
#include <cstdio>
#include <utility>

#include "platform/platform.h"
#include "screens/screens.h"
#include "text/text.h"

namespace mzq {
namespace {

constexpr std::size_t header_bytes = 17;
constexpr std::size_t d_blanks = 54;
constexpr std::size_t e_blanks = 49;

std::string shipped_notice;

// The whole file, or nothing when it cannot be opened.
bool read_file(const std::string& path, std::string& raw) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) return false;
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, in)) > 0;) raw.append(chunk, n);
    std::fclose(in);
    return true;
}

// The header's length: 17 bytes, or 18 when byte 16 starts a two-byte
// character, so that no character is cut in two; never past the end.
std::size_t header_size(std::string_view text) {
    std::size_t end = 0;
    while (end < header_bytes && end < text.size()) end += gbk_char_size(text, end);
    return end;
}

// Writes the body through the markup. Markup is a single ASCII byte: the
// second byte of a two-byte character is text even when it equals D, E or L.
void show_body(handle h, std::string_view body) {
    std::string plain;  // GBK bytes not yet written
    auto write_plain = [&plain] {
        put(gbk_to_utf8(plain));
        plain.clear();
    };
    for (std::size_t pos = 0; pos < body.size();) {
        std::size_t n = gbk_char_size(body, pos);
        char b = n == 1 ? body[pos] : '\0';
        if (b == ' ') {
            plain += '\n';
        } else if (b == 'L') {
            write_plain();
            logo(h);
        } else if (b == 'D') {
            plain.append(d_blanks, ' ');
        } else if (b == 'E') {
            plain.append(e_blanks, ' ');
        } else {
            plain.append(body, pos, n);
        }
        pos += n;
    }
    write_plain();
}

}  // namespace

void set_shipped_notice(std::string path) {
    shipped_notice = std::move(path);
}

// Every line of the file followed by "\n"; CR LF and LF both end a line.
// A missing or unreadable file gives an empty text.
std::string notice_in() {
    std::string raw;
    if (!read_file("./strings/notice1.mzq", raw) && !shipped_notice.empty()) {
        read_file(shipped_notice, raw);
    }
    std::string text;
    for (std::size_t start = 0; start < raw.size();) {
        std::size_t end = raw.find('\n', start);
        bool ended_by_lf = end != std::string::npos;
        std::string_view line(raw.data() + start, (ended_by_lf ? end : raw.size()) - start);
        if (ended_by_lf && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        text += line;
        text += '\n';
        start = ended_by_lf ? end + 1 : raw.size();
    }
    return text;
}

void notice(handle h) {
    std::string text = notice_in();
    std::string_view view = text;
    std::size_t header = header_size(view);
    color(h, 9);
    put(gbk_to_utf8(view.substr(0, header)));
    put("\n");
    colorclear(h);
    show_body(h, view.substr(header));
    put("\n");
    put_line("按任意键返回首页");
    pause();
}

}  // namespace mzq
