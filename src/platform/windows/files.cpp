// Files on Windows: the durable replacement of a file (saves), the bounded
// read of a small one (the notice, the news file), and unique temporary
// files beside a file (saves and downloads), held open while they are
// written, so that the ones a killed game left behind can be told apart and
// removed.
#include "platform/windows/files.h"

#include <algorithm>
#include <cstdint>

#include "platform/platform.h"
#include "platform/windows/wide.h"

namespace mzq {
namespace {

constexpr std::size_t suffix_length = 6;
const wchar_t suffix_letters[] = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// Six characters that make a temporary name unlikely to exist already; a
// name that does is simply tried again with the next six.
std::wstring random_suffix() {
    static std::uint64_t state = [] {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        return static_cast<std::uint64_t>(now.QuadPart) ^
               (static_cast<std::uint64_t>(GetCurrentProcessId()) << 40);
    }();
    std::wstring out;
    for (std::size_t i = 0; i < suffix_length; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;  // an LCG step
        out +=
            suffix_letters[(state >> 33) % (sizeof suffix_letters / sizeof suffix_letters[0] - 1)];
    }
    return out;
}

// Whether name is a temporary name of the file named base: base, a dot and
// six letters or digits.
bool is_temporary_name(const std::wstring& name, const std::wstring& base) {
    if (name.size() != base.size() + 1 + suffix_length || name.compare(0, base.size(), base) != 0 ||
        name[base.size()] != L'.') {
        return false;
    }
    return name.find_first_not_of(suffix_letters, base.size() + 1) == std::wstring::npos;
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
        // Shared for deletion only, so that the writer can rename it while
        // it holds it open.
        HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
    }
    return INVALID_HANDLE_VALUE;
}

// A file that no one holds open can be opened for deletion with no sharing
// at all; one that a live writer holds cannot (a sharing violation). The
// deletion happens as the handle closes, to the file that was opened.
void remove_stale_temp_files(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    const std::wstring folder = slash == std::wstring::npos ? L"" : path.substr(0, slash + 1);
    const std::wstring base = slash == std::wstring::npos ? path : path.substr(slash + 1);
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((path + L".*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
            !is_temporary_name(found.cFileName, base)) {
            continue;
        }
        HANDLE stale =
            CreateFileW((folder + found.cFileName).c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                        FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (stale != INVALID_HANDLE_VALUE) CloseHandle(stale);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// Closed standard handles need nothing here: Windows hands a program no
// numbered descriptors that a file could take over, and it has no signals.
void prepare_process() {}

// FlushFileBuffers puts the data on the disk; MOVEFILE_WRITE_THROUGH returns
// only once the rename is on the disk too (the folder's flush of POSIX). The
// new file stays open until it is renamed or removed: another game's
// clean-up leaves it alone meanwhile.
bool replace_file(const std::string& path, std::string_view bytes) {
    const std::wstring target = widen(path);
    remove_stale_temp_files(target);
    std::wstring temp;
    HANDLE file = create_unique_file(target, temp);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool ok = write_whole(file, bytes) && FlushFileBuffers(file) &&
              MoveFileExW(temp.c_str(), target.c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok) DeleteFileW(temp.c_str());
    return CloseHandle(file) && ok;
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
