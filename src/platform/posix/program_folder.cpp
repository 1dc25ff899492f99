// Where the running program lies: Linux names it in /proc/self/exe, macOS
// through dyld. Elsewhere the answer is "unknown", and an installed game then
// works in the current folder as a build tree does.
#ifdef __APPLE__
#include <mach-o/dyld.h>

#include <cstdint>
#endif

#include <string>
#include <system_error>

#include "platform/platform.h"

namespace mzq {

std::filesystem::path program_folder() {
    namespace fs = std::filesystem;
    std::error_code ec;
#ifdef __APPLE__
    std::uint32_t size = 0;
    _NSGetExecutablePath(nullptr, &size);
    std::string path(size, '\0');
    if (_NSGetExecutablePath(path.data(), &size) != 0) return {};
    path.resize(path.find('\0'));
    fs::path program = fs::canonical(path, ec);
#else
    fs::path program = fs::read_symlink("/proc/self/exe", ec);
#endif
    return ec ? fs::path() : program.parent_path();
}

}  // namespace mzq
