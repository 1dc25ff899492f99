// Folders on POSIX (and in the browser's file system, which is a POSIX one).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/platform.h"

namespace mzq {
namespace {

std::string last_error() {
    return std::strerror(errno);
}

}  // namespace

std::string current_folder() {
    std::string path(256, '\0');
    while (::getcwd(path.data(), path.size()) == nullptr) {
        if (errno != ERANGE) return "";
        path.resize(path.size() * 2);
    }
    path.resize(std::strlen(path.c_str()));
    return path;
}

std::string change_folder(const std::string& path) {
    return ::chdir(path.c_str()) == 0 ? "" : last_error();
}

std::string make_folders(const std::string& path) {
    // Each folder from the top down; only the last one's failure counts, so
    // that folders above it that exist already or are not ours to read pass.
    for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        const std::string folder = path.substr(0, end);
        if (!folder.empty() && ::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST &&
            end == std::string::npos) {
            return last_error();
        }
        if (end == std::string::npos) break;
    }
    return is_folder(path) ? "" : std::strerror(ENOTDIR);
}

std::string check_writable(const std::string& folder) {
    const std::string probe = folder + "/.write-check";
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return last_error();
    const bool closed = ::close(fd) == 0;
    ::unlink(probe.c_str());
    return closed ? "" : "a test write failed";
}

bool is_folder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool path_exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool is_absolute_path(std::string_view path) {
    return !path.empty() && path.front() == '/';
}

std::string native_path(std::string_view path) {
    return system_text(path);
}

}  // namespace mzq
