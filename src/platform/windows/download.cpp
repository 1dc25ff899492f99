// The news download on Windows: curl.exe (shipped with Windows 10 and later)
// started directly with a quoted argument string, never through cmd, so
// nothing in the address or the file name is interpreted; without a window
// and without our console streams; waited on for no longer than the bound.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/download/command_line.h"
#include "platform/download/curl_args.h"
#include "platform/platform.h"
#include "platform/windows/wide.h"

namespace mzq {
namespace {

// How long a stopped curl may take to let go of its output file.
constexpr DWORD stop_ms = 5000;

// curl.exe from the folders of PATH, else from the system folder. The
// working folder is never searched, so a file there cannot stand in for it.
std::wstring find_curl() {
    std::wstring dirs(32767, L'\0');
    dirs.resize(GetEnvironmentVariableW(L"PATH", dirs.data(), static_cast<DWORD>(dirs.size())));
    wchar_t system_dir[MAX_PATH];
    UINT n = GetSystemDirectoryW(system_dir, MAX_PATH);
    if (n > 0 && n < MAX_PATH) dirs += L';' + std::wstring(system_dir, n);
    wchar_t found[MAX_PATH];
    DWORD len = SearchPathW(dirs.c_str(), L"curl.exe", nullptr, MAX_PATH, found, nullptr);
    if (len == 0 || len >= MAX_PATH) return {};
    return std::wstring(found, len);
}

// Runs exe with the command line, without a window, for at most timeout_ms.
// True when it ran to the end with exit status 0.
bool run_to_success(const std::wstring& exe, std::wstring cmdline, DWORD timeout_ms) {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(exe.c_str(), cmdline.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                        nullptr, nullptr, &si, &pi)) {
        return false;
    }
    CloseHandle(pi.hThread);
    DWORD status = 1;
    if (WaitForSingleObject(pi.hProcess, timeout_ms) == WAIT_OBJECT_0) {
        GetExitCodeProcess(pi.hProcess, &status);
    } else {
        TerminateProcess(pi.hProcess, 1);
        // Its output file can go only once curl has let go of it.
        WaitForSingleObject(pi.hProcess, stop_ms);
    }
    CloseHandle(pi.hProcess);
    return status == 0;
}

}  // namespace

bool download(const std::string& url, const std::string& path, int max_seconds) {
    max_seconds = std::max(1, max_seconds);
    const std::vector<std::string> args = curl_arguments("curl.exe", url, path, max_seconds);
    const std::wstring target = widen(path);
    DeleteFileW(target.c_str());
    const std::wstring curl = find_curl();
    if (curl.empty()) return false;
    // curl keeps its own --max-time; a curl that overruns it is stopped, so
    // the bound holds in all cases.
    if (!run_to_success(curl, widen(command_line(args)), static_cast<DWORD>(max_seconds) * 1000)) {
        DeleteFileW(target.c_str());
        return false;
    }
    // An empty reply is a whole file too; some curl versions create none.
    HANDLE file = CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

}  // namespace mzq
