// Text conversion with the system's code-page API: UTF-8 to and from UTF-16,
// and the notice file's GBK (code page 936).
#include "text/text.h"

#include <windows.h>

#include "platform/platform.h"
#include "platform/windows/wide.h"

namespace mzq {
namespace {

constexpr UINT cp_gbk = 936;

int as_int(std::size_t n) {
    return static_cast<int>(n);
}

// GBK's user-defined areas have no standard characters: Windows maps them into
// the Private Use Area, the C library's converter rejects them. Here they do
// not decode either, so that a notice reads the same on every platform.
bool is_private_use(wchar_t ch) {
    return ch >= 0xe000 && ch <= 0xf8ff;
}

// Decodes GBK bytes; false if any character does not decode.
bool decode_strict(std::string_view gbk, std::wstring& out) {
    if (gbk.empty()) return true;
    int n = MultiByteToWideChar(cp_gbk, MB_ERR_INVALID_CHARS, gbk.data(), as_int(gbk.size()),
                                nullptr, 0);
    if (n <= 0) return false;
    std::wstring part(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(cp_gbk, MB_ERR_INVALID_CHARS, gbk.data(), as_int(gbk.size()), part.data(),
                        n);
    for (wchar_t ch : part) {
        if (is_private_use(ch)) return false;
    }
    out += part;
    return true;
}

// Decodes GBK character by character, so that a character that does not
// decode becomes one U+FFFD and the text after it still decodes.
std::wstring decode_gbk_lenient(std::string_view gbk) {
    std::wstring out;
    for (std::size_t pos = 0; pos < gbk.size();) {
        std::size_t n = gbk_char_size(gbk, pos);
        if (!decode_strict(gbk.substr(pos, n), out)) out += L'\xfffd';
        pos += n;
    }
    return out;
}

}  // namespace

std::wstring widen(std::string_view utf8) {
    if (utf8.empty()) return {};
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), as_int(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), as_int(utf8.size()), out.data(), n);
    return out;
}

std::string narrow(std::wstring_view utf16) {
    if (utf16.empty()) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), as_int(utf16.size()), nullptr, 0, nullptr,
                                nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), as_int(utf16.size()), out.data(), n, nullptr,
                        nullptr);
    return out;
}

std::string gbk_to_utf8(std::string_view gbk) {
    std::wstring wide;
    if (!decode_strict(gbk, wide)) wide = decode_gbk_lenient(gbk);
    return narrow(wide);
}

}  // namespace mzq
