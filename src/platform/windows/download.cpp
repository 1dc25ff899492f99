// The news download: curl.exe (shipped with Windows 10 and later) started
// directly with a quoted argument string, never through cmd, so nothing in
// the URL or the file name is interpreted. The wait is bounded; a curl that
// outlives it is stopped.
#include <windows.h>

#include <string>
#include <vector>

#include "platform/neutral/command_line.h"
#include "platform/platform.h"
#include "platform/windows/wide.h"

namespace mzq {
namespace {

// Time curl gets beyond its own --max-time to start and to clean up.
constexpr DWORD grace_ms = 5000;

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
        // The temporary file can go only once curl has let go of it.
        WaitForSingleObject(pi.hProcess, grace_ms);
    }
    CloseHandle(pi.hProcess);
    return status == 0;
}

}  // namespace

bool download(const std::string& url, const std::string& path, int max_seconds) {
    std::wstring target = widen(path);
    std::string temp = path + "." + std::to_string(GetCurrentProcessId()) + ".part";
    std::wstring temp_w = widen(temp);
    std::wstring curl = find_curl();
    bool ok = false;
    if (url.rfind("https://", 0) == 0 && !curl.empty() && max_seconds > 0) {
        std::vector<std::string> args = {
            "curl.exe", "-s", "-f", "--proto", "=https", "--max-time", std::to_string(max_seconds),
            "-o",       temp, url};
        DWORD bound = static_cast<DWORD>(max_seconds) * 1000 + grace_ms;
        ok = run_to_success(curl, widen(command_line(args)), bound) &&
             GetFileAttributesW(temp_w.c_str()) != INVALID_FILE_ATTRIBUTES &&
             MoveFileExW(temp_w.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
    }
    if (!ok) {
        DeleteFileW(temp_w.c_str());
        DeleteFileW(target.c_str());
    }
    return ok;
}

}  // namespace mzq
