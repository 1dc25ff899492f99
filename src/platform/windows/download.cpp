// The news download on Windows: curl.exe (shipped with Windows 10 and later)
// started directly with a quoted argument string, never through cmd, so
// nothing in the address or the file name is interpreted; without a window;
// its standard output (the HTTP status) in a pipe; waited on for no longer
// than the bound. It runs in a job that ends it when the game ends, however
// the game ends.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/download/command_line.h"
#include "platform/download/curl_args.h"
#include "platform/platform.h"
#include "platform/windows/files.h"
#include "platform/windows/wide.h"

namespace mzq {
namespace {

// How long a stopped curl may take to let go of its output file.
constexpr DWORD stop_ms = 5000;
// curl reports three digits; anything longer is no report of ours.
constexpr DWORD report_max = 16;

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

// A job whose processes all end when its last handle closes: with the game.
HANDLE make_job() {
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (job == nullptr) return nullptr;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    return job;
}

// Runs exe with the command line, without a window, in a job, for at most
// timeout_ms, its standard output into report. True when it ran to the end
// with exit status 0.
bool run_to_success(const std::wstring& exe, std::wstring cmdline, DWORD timeout_ms,
                    std::string& report) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE read_end = nullptr, write_end = nullptr;
    if (!CreatePipe(&read_end, &write_end, &inherit, 0)) return false;
    SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = nullptr;
    si.hStdOutput = write_end;
    si.hStdError = nullptr;
    PROCESS_INFORMATION pi{};
    HANDLE job = make_job();
    bool started = CreateProcessW(exe.c_str(), cmdline.data(), nullptr, nullptr, TRUE,
                                  CREATE_NO_WINDOW | CREATE_SUSPENDED, nullptr, nullptr, &si, &pi);
    CloseHandle(write_end);
    DWORD status = 1;
    if (started) {
        if (job) AssignProcessToJobObject(job, pi.hProcess);
        ResumeThread(pi.hThread);
        CloseHandle(pi.hThread);
        if (WaitForSingleObject(pi.hProcess, timeout_ms) == WAIT_OBJECT_0) {
            GetExitCodeProcess(pi.hProcess, &status);
            char chunk[report_max];
            DWORD n = 0;
            while (report.size() < report_max &&
                   ReadFile(read_end, chunk, report_max, &n, nullptr) && n > 0) {
                report.append(chunk, n);
            }
        } else {
            TerminateProcess(pi.hProcess, 1);
            // Its output file can go only once curl has let go of it.
            WaitForSingleObject(pi.hProcess, stop_ms);
        }
        CloseHandle(pi.hProcess);
    }
    if (job) CloseHandle(job);
    CloseHandle(read_end);
    return started && status == 0;
}

bool holds_between(const std::wstring& path, std::size_t low, std::size_t high) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return false;
    ULONGLONG size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return size >= low && size <= high;
}

}  // namespace

bool download(const std::string& url, const std::string& path, int max_seconds,
              std::size_t max_bytes) {
    max_seconds = std::max(1, max_seconds);
    const std::wstring curl = find_curl();
    if (curl.empty()) return false;
    // curl writes into a new file of ours, which replaces path only when the
    // whole reply is good.
    const std::wstring target = widen(path);
    std::wstring part;
    HANDLE file = create_unique_file(target, part);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    const std::vector<std::string> args =
        curl_arguments("curl.exe", url, narrow(part), max_seconds, max_bytes);
    std::string report;
    // curl keeps its own --max-time; a curl that overruns it is stopped, so
    // the bound holds in all cases.
    bool ok = run_to_success(curl, widen(command_line(args)),
                             static_cast<DWORD>(max_seconds) * 1000, report) &&
              curl_reply_succeeded(report) && holds_between(part, 1, max_bytes) &&
              MoveFileExW(part.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING);
    if (!ok) DeleteFileW(part.c_str());
    return ok;
}

}  // namespace mzq
