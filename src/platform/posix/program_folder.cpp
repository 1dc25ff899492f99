// Where the running program lies: Linux names it in /proc/self/exe, macOS
// through dyld. Elsewhere the answer is "unknown", and an installed game then
// works in the current folder as a build tree does.
#ifdef __APPLE__
#include <mach-o/dyld.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#endif
#include <unistd.h>

#include <string>

#include "platform/platform.h"

namespace mzq {
namespace {

// The program's own path with every link resolved, or empty.
std::string program_path() {
#ifdef __APPLE__
    std::uint32_t size = 0;
    _NSGetExecutablePath(nullptr, &size);
    std::string path(size, '\0');
    if (_NSGetExecutablePath(path.data(), &size) != 0) return "";
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) != nullptr ? resolved : "";
#else
    std::string path(256, '\0');
    for (;;) {
        ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
        if (n < 0) return "";
        if (static_cast<std::size_t>(n) < path.size()) return path.substr(0, n);
        path.resize(path.size() * 2);  // cut short: try a longer buffer
    }
#endif
}

}  // namespace

std::string program_folder() {
    const std::string program = program_path();
    const std::size_t slash = program.find_last_of('/');
    if (slash == std::string::npos) return "";
    return slash == 0 ? "/" : program.substr(0, slash);
}

}  // namespace mzq
