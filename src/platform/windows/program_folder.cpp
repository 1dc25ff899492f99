// Where the running program lies, from the module's own file name.
#include <windows.h>

#include <string>

#include "platform/platform.h"

namespace mzq {

std::filesystem::path program_folder() {
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (n == 0) return {};
        if (n < name.size()) {
            name.resize(n);
            return std::filesystem::path(name).parent_path();
        }
        name.resize(name.size() * 2);  // cut short: try a longer buffer
    }
}

}  // namespace mzq
