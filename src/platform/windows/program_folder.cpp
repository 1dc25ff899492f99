// Where the running program lies, from the module's own file name.
#include <windows.h>

#include <string>

#include "platform/platform.h"
#include "platform/windows/wide.h"

namespace mzq {

bool released_as_folder() {
    return true;
}

std::string program_folder() {
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (n == 0) return "";
        if (n < name.size()) {
            name.resize(n);
            const std::size_t slash = name.find_last_of(L"\\/");
            return slash == std::wstring::npos ? "" : narrow(name.substr(0, slash));
        }
        name.resize(name.size() * 2);  // cut short: try a longer buffer
    }
}

}  // namespace mzq
