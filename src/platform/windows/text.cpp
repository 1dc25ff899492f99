// Text conversion with the system's code-page API: UTF-8 to and from UTF-16,
// and the notice file's GBK (code page 936).
#include <windows.h>

#include "platform/platform.h"
#include "platform/windows/wide.h"

namespace mzq {
namespace {

constexpr UINT cp_gbk = 936;

int as_int(std::size_t n) {
    return static_cast<int>(n);
}

// Decodes bytes in the code page; false if any byte does not decode.
bool decode_strict(UINT code_page, std::string_view bytes, std::wstring& out) {
    if (bytes.empty()) return true;
    int n = MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.data(), as_int(bytes.size()),
                                nullptr, 0);
    if (n <= 0) return false;
    std::wstring part(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.data(), as_int(bytes.size()),
                        part.data(), n);
    out += part;
    return true;
}

bool is_gbk_lead(unsigned char b) {
    return b >= 0x81 && b <= 0xfe;
}

// Decodes GBK glyph by glyph, so that each byte that is no glyph becomes one
// U+FFFD and the text after it still decodes (a bad lead byte does not take
// an ASCII byte with it).
std::wstring decode_gbk_lenient(std::string_view gbk) {
    std::wstring out;
    std::size_t i = 0;
    while (i < gbk.size()) {
        bool pair = is_gbk_lead(static_cast<unsigned char>(gbk[i])) && i + 1 < gbk.size();
        if (pair && decode_strict(cp_gbk, gbk.substr(i, 2), out)) {
            i += 2;
        } else {
            if (!decode_strict(cp_gbk, gbk.substr(i, 1), out)) out += L'\xfffd';
            i += 1;
        }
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
    if (!decode_strict(cp_gbk, gbk, wide)) wide = decode_gbk_lenient(gbk);
    return narrow(wide);
}

}  // namespace mzq
