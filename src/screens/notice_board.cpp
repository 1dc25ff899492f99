// The notice board (Ctrl+Z on the main menu): the notice file's first 17
// bytes as a blue header, then the rest through a one-byte markup (space: line
// break, L: the title, D: 54 blanks, E: 49 blanks). The file is GBK; the
// header length and the markup work on its bytes, and each piece is decoded
// for the console only when it is written. Each language may have a notice
// of its own, strings/notice1.LL.mzq, beside the Chinese strings/notice1.mzq.
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "screens/screens.h"
#include "shell/texts.h"
#include "text/language.h"
#include "text/text.h"

namespace mzq {
namespace {

const char* const notice_path = "./strings/notice1.mzq";
// The shipped notice is about 550 bytes; a larger file than this is no notice
// (it would only scroll the board away), and shows as a line saying so.
constexpr std::size_t notice_max_bytes = std::size_t{64} * 1024;
constexpr std::size_t header_bytes = 17;
constexpr std::size_t d_blanks = 54;
constexpr std::size_t e_blanks = 49;

std::string shipped_notice;

// The header's length: 17 bytes, or 18 when byte 16 starts a two-byte
// character, so that no character is cut in two; never past the end.
std::size_t header_size(std::string_view text) {
    std::size_t end = 0;
    while (end < header_bytes && end < text.size()) end += gbk_char_size(text, end);
    return end;
}

// Writes the body through the markup. Markup is a single ASCII byte: the
// second byte of a two-byte character is text even when it equals D, E or L.
void show_body(std::string_view body) {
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
            logo(output_handle());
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

// Every line of the file followed by "\n"; CR LF and LF both end a line.
std::string joined_lines(std::string_view raw) {
    std::string text;
    for (std::size_t start = 0; start < raw.size();) {
        std::size_t end = raw.find('\n', start);
        bool ended_by_lf = end != std::string::npos;
        std::string_view line = raw.substr(start, (ended_by_lf ? end : raw.size()) - start);
        if (ended_by_lf && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        text += line;
        text += '\n';
        start = ended_by_lf ? end + 1 : raw.size();
    }
    return text;
}

// The notice of the screen language beside the Chinese notice at path:
// notice1.mzq -> notice1.LL.mzq.
std::string translated(const std::string& path) {
    if (screen_language() == own_language) return path;
    return path.substr(0, path.size() - 4) + "." + std::string(screen_language()) + ".mzq";
}

// Where to look, in order: the working folder's notice, else the shipped
// one when the working folder has none it can read; in another language
// its own notice first, then the Chinese one.
std::vector<std::string> notice_paths() {
    std::vector<std::string> paths;
    auto add = [&paths](const std::string& working, const std::string& shipped) {
        paths.push_back(working);
        if (!shipped.empty()) paths.push_back(shipped);
    };
    if (screen_language() != own_language) {
        add(translated(notice_path), shipped_notice.empty() ? "" : translated(shipped_notice));
    }
    add(notice_path, shipped_notice);
    return paths;
}

small_file notice_file() {
    small_file file;
    for (const std::string& path : notice_paths()) {
        file = read_small_file(path, notice_max_bytes);
        if (file.status != small_file::unreadable) break;
    }
    return file;
}

std::string text_of(const small_file& file) {
    return file.status == small_file::ok ? joined_lines(file.bytes) : std::string();
}

}  // namespace

void set_shipped_notice(std::string path) {
    shipped_notice = std::move(path);
}

// A missing or unreadable file, or one too large to be a notice, gives an
// empty text.
std::string notice_in() {
    return text_of(notice_file());
}

void notice(handle h) {
    small_file file = notice_file();
    std::string text = text_of(file);
    std::string_view view = text;
    std::size_t header = header_size(view);
    color(bright_blue);
    put(gbk_to_utf8(view.substr(0, header)));
    put("\n");
    colorclear(h);
    show_body(view.substr(header));
    if (file.status == small_file::too_large) {
        color(bright_red);
        put_line(fill(tr("公告文件%s超过64KB,无法显示"), {translated(notice_path)}));
        colorclear(h);
    }
    put("\n");
    put_line(tr(back_to_menu));
    pause();
}

}  // namespace mzq
