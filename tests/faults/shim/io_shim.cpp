// A library that the fault and end-to-end tests preload into the game
// (LD_PRELOAD) to see, without strace, how it writes its files, to make a
// call fail that a test cannot make fail from outside, and to stop the game
// at a moment that a test cannot hit from outside.
//   MZQ_SHIM_LOG=path   appends a line for each call that makes a save last:
//                       "fsync PATH" (the file or folder flushed, by its
//                       absolute path) and "rename FROM TO" (as passed)
//   MZQ_SHIM_FAIL=call  that call fails on a file whose path holds
//                       "userdata.txt": write (ENOSPC: a full disk), fsync
//                       (EIO), or rename (EIO)
//   MZQ_SHIM_STOP_IN_SAVE=1  the game stops itself (SIGSTOP) as it flushes
//                       the temporary file of a save: a save caught midway,
//                       its new file written and not yet renamed
//   MZQ_SHIM_STOP_FLAG=path  when a poll finds standard input readable while
//                       path exists, path is removed and the game gets SIGTSTP
//                       before the poll returns: a stop that comes between the
//                       wait for a key and the read of it
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <string>

namespace {

template <class F>
F real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

using write_fn = ssize_t (*)(int, const void*, size_t);
using fsync_fn = int (*)(int);
using rename_fn = int (*)(const char*, const char*);
using poll_fn = int (*)(pollfd*, nfds_t, int);

std::string path_of(int fd) {
    char link[64], target[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, target, sizeof target - 1);
    return n > 0 ? std::string(target, static_cast<size_t>(n)) : std::string();
}

bool failing(const char* call, const std::string& path) {
    const char* fail = getenv("MZQ_SHIM_FAIL");
    return fail != nullptr && strcmp(fail, call) == 0 &&
           path.find("userdata.txt") != std::string::npos;
}

void log_line(const std::string& line) {
    const char* log = getenv("MZQ_SHIM_LOG");
    if (log == nullptr) return;
    int fd = open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return;
    std::string text = line + "\n";
    static write_fn write_through = real<write_fn>("write");
    if (write_through(fd, text.data(), text.size()) < 0) {
        // the test sees the line missing
    }
    close(fd);
}

int flush(int fd, const char* name) {
    std::string path = path_of(fd);
    log_line(std::string("fsync ") + path);
    if (getenv("MZQ_SHIM_STOP_IN_SAVE") != nullptr &&
        path.find("userdata.txt.") != std::string::npos) {
        raise(SIGSTOP);
    }
    if (failing("fsync", path)) {
        errno = EIO;
        return -1;
    }
    return real<fsync_fn>(name)(fd);
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* data, size_t size) {
    static write_fn write_through = real<write_fn>("write");
    if (fd > 2 && getenv("MZQ_SHIM_FAIL") != nullptr && failing("write", path_of(fd))) {
        errno = ENOSPC;
        return -1;
    }
    return write_through(fd, data, size);
}

int fsync(int fd) {
    return flush(fd, "fsync");
}

int fdatasync(int fd) {
    return flush(fd, "fdatasync");
}

int poll(pollfd* fds, nfds_t count, int timeout) {
    static poll_fn poll_through = real<poll_fn>("poll");
    int ready = poll_through(fds, count, timeout);
    const char* flag = getenv("MZQ_SHIM_STOP_FLAG");
    if (ready <= 0 || flag == nullptr) return ready;
    for (nfds_t i = 0; i < count; ++i) {
        if (fds[i].fd == STDIN_FILENO && (fds[i].revents & POLLIN) != 0 && unlink(flag) == 0) {
            int saved_errno = errno;
            raise(SIGTSTP);
            errno = saved_errno;
        }
    }
    return ready;
}

int rename(const char* from, const char* to) {
    log_line(std::string("rename ") + from + " " + to);
    if (failing("rename", to)) {
        errno = EIO;
        return -1;
    }
    return real<rename_fn>("rename")(from, to);
}

}  // extern "C"
