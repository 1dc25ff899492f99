// Files on Windows: the durable replacement of a file (saves), the bounded
// read of a small one (the notice, the news file), and unique temporary
// names beside a file (saves and downloads).
#include "platform/windows/files.h"

#include <algorithm>
#include <cstdint>

#include "platform/platform.h"
#include "platform/windows/wide.h"

namespace mzq {
namespace {

// Six characters that make a temporary name unlikely to exist already; a
// name that does is simply tried again with the next six.
std::wstring random_suffix() {
    static std::uint64_t state = [] {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        return static_cast<std::uint64_t>(now.QuadPart) ^
               (static_cast<std::uint64_t>(GetCurrentProcessId()) << 40);
    }();
    static const wchar_t letters[] =
        L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::wstring out;
    for (int i = 0; i < 6; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;  // an LCG step
        out += letters[(state >> 33) % (sizeof letters / sizeof letters[0] - 1)];
    }
    return out;
}

bool write_whole(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
        bytes.remove_prefix(written);
    }
    return true;
}

}  // namespace

HANDLE create_unique_file(const std::wstring& path, std::wstring& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = path + L"." + random_suffix();
        HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
    }
    return INVALID_HANDLE_VALUE;
}

// Closed standard handles need nothing here: Windows hands a program no
// numbered descriptors that a file could take over, and it has no signals.
void prepare_process() {}

// FlushFileBuffers puts the data on the disk; MOVEFILE_WRITE_THROUGH returns
// only once the rename is on the disk too (the folder's flush of POSIX).
bool replace_file(const std::string& path, std::string_view bytes) {
    const std::wstring target = widen(path);
    std::wstring temp;
    HANDLE file = create_unique_file(target, temp);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool ok = write_whole(file, bytes) && FlushFileBuffers(file);
    ok = CloseHandle(file) && ok;
    ok = ok && MoveFileExW(temp.c_str(), target.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok) DeleteFileW(temp.c_str());
    return ok;
}

// A disk file only: a device name (CON, NUL, COM1) or a pipe is unreadable.
small_file read_small_file(const std::string& path, std::size_t max_bytes) {
    small_file out;
    HANDLE file = CreateFileW(widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return out;
    if (GetFileType(file) == FILE_TYPE_DISK) {
        // Up to the limit, then one byte more tells whether the file holds more.
        out.bytes.resize(max_bytes + 1);
        std::size_t got = 0;
        DWORD n = 0;
        bool failed = false;
        while (got < out.bytes.size()) {
            DWORD want = static_cast<DWORD>(std::min<std::size_t>(out.bytes.size() - got, 1 << 16));
            if (!ReadFile(file, out.bytes.data() + got, want, &n, nullptr)) {
                failed = true;
                break;
            }
            if (n == 0) break;
            got += n;
        }
        out.bytes.resize(failed ? 0 : std::min(got, max_bytes));
        if (!failed) out.status = got > max_bytes ? small_file::too_large : small_file::ok;
    }
    CloseHandle(file);
    return out;
}

}  // namespace mzq
