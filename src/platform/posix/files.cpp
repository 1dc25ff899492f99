// Files on POSIX: the durable replacement of a file (saves), the bounded
// read of a small one (the notice, the news file), and unique temporary
// files beside a file (saves and downloads), locked while they are written,
// so that the ones a killed game left behind can be told apart and removed.
#include "platform/posix/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "platform/platform.h"
#include "platform/posix/process_guard.h"

namespace mzq::posix {
namespace {

constexpr std::size_t suffix_length = 6;
const char suffix_letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// Six characters that make a temporary name unlikely to exist already; a
// name that does is simply tried again with the next six.
std::string random_suffix() {
    static std::uint64_t state = [] {
        timespec ts{};
        ::clock_gettime(CLOCK_REALTIME, &ts);
        return static_cast<std::uint64_t>(ts.tv_nsec) ^
               (static_cast<std::uint64_t>(ts.tv_sec) << 20) ^
               (static_cast<std::uint64_t>(::getpid()) << 40);
    }();
    std::string out;
    for (std::size_t i = 0; i < suffix_length; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;  // an LCG step
        out += suffix_letters[(state >> 33) % (sizeof suffix_letters - 1)];
    }
    return out;
}

// Whether name is a temporary name of the file named base: base, a dot and
// six letters or digits.
bool is_temporary_name(const std::string& name, const std::string& base) {
    if (name.size() != base.size() + 1 + suffix_length || name.compare(0, base.size(), base) != 0 ||
        name[base.size()] != '.') {
        return false;
    }
    const std::string_view suffix(name.c_str() + base.size() + 1, suffix_length);
    return suffix.find_first_not_of(suffix_letters) == std::string_view::npos;
}

// Whether path still names the file open at fd.
bool names_file(const std::string& path, int fd) {
    struct stat by_name {
    }, open_file{};
    return ::lstat(path.c_str(), &by_name) == 0 && ::fstat(fd, &open_file) == 0 &&
           by_name.st_dev == open_file.st_dev && by_name.st_ino == open_file.st_ino;
}

// Removes the temporary file at path when no writer holds it: its lock can
// be taken, and path still names the file that was locked.
void remove_if_stale(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        names_file(path, fd)) {
        ::unlink(path.c_str());
    }
    ::close(fd);
}

bool write_whole(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;  // a full disk, EFBIG past the size limit, EIO
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Flushes a file's data to the disk itself (macOS: fsync reaches only the
// drive's cache; F_FULLFSYNC goes further where the file system has it).
bool flush_to_disk(int fd) {
#ifdef F_FULLFSYNC
    if (::fcntl(fd, F_FULLFSYNC) == 0) return true;
#endif
    while (::fsync(fd) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

std::string folder_of(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Flushes the folder, so that the rename in it survives a power cut. A file
// system that cannot flush a folder (EINVAL) has nothing more to do.
bool flush_folder(const std::string& path) {
    int dir = ::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return false;
    bool ok = flush_to_disk(dir) || errno == EINVAL;
    ::close(dir);
    return ok;
}

}  // namespace

int create_unique_file(const std::string& path, std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = path + "." + random_suffix();
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return -1;
        // Between the creation and the lock, another game's clean-up may
        // take the file for a stale one and remove it: then it is made anew.
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        if (names_file(name, fd)) return fd;
        ::close(fd);
    }
    return -1;
}

void remove_stale_temp_files(const std::string& path) {
    const std::string folder = folder_of(path);
    const std::string base = path.substr(path.find_last_of('/') + 1);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    const std::string prefix = folder + "/";
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (is_temporary_name(name, base)) remove_if_stale(prefix + name);
    }
    ::closedir(dir);
}

}  // namespace mzq::posix

namespace mzq {

bool replace_file(const std::string& path, std::string_view bytes) {
    posix::remove_stale_temp_files(path);
    std::string temp;
    int fd = posix::create_unique_file(path, temp);
    if (fd < 0) return false;
    posix::note_temp_file(temp.c_str());
    // The file stays open, and so locked, until it is renamed or removed.
    bool ok = posix::write_whole(fd, bytes) && posix::flush_to_disk(fd) &&
              ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    ok = ::close(fd) == 0 && ok;
    posix::note_temp_file(nullptr);
    return ok && posix::flush_folder(path);
}

small_file read_small_file(const std::string& path, std::size_t max_bytes) {
    small_file out;
    // O_NONBLOCK: opening a FIFO with no writer must not wait for one.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return out;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        // Up to the limit, then one byte more tells whether the file holds more.
        char chunk[4096];
        for (;;) {
            std::size_t want = max_bytes - out.bytes.size();
            bool probing = want == 0;
            ssize_t n = ::read(fd, chunk, probing ? 1 : std::min(want, sizeof chunk));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                out.bytes.clear();
                break;
            }
            if (n == 0 || probing) {
                out.status = n == 0 ? small_file::ok : small_file::too_large;
                break;
            }
            out.bytes.append(chunk, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    return out;
}

}  // namespace mzq
