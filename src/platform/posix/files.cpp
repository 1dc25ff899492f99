// Files on POSIX: the durable replacement of a file (saves), the bounded
// read of a small one (the notice, the news file), and unique temporary
// names beside a file (saves and downloads).
#include "platform/posix/files.h"

#include <fcntl.h>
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
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string out;
    for (int i = 0; i < 6; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;  // an LCG step
        out += letters[(state >> 33) % (sizeof letters - 1)];
    }
    return out;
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
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace mzq::posix

namespace mzq {

bool replace_file(const std::string& path, std::string_view bytes) {
    std::string temp;
    int fd = posix::create_unique_file(path, temp);
    if (fd < 0) return false;
    posix::note_temp_file(temp.c_str());
    bool ok = posix::write_whole(fd, bytes) && posix::flush_to_disk(fd);
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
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
