// The news download on Windows: curl.exe (shipped with Windows 10 and later)
// started directly with a quoted argument string, never through cmd, so
// nothing in the address or the file name is interpreted; without a window;
// in a job that ends it, and whatever it starts, when the game ends, however
// the game ends. curl writes the reply into a pipe of the game's, which
// keeps its start (at most max_bytes) in a new file beside the news file and
// then closes the pipe: a longer reply then fails curl's next write, as the
// file size limit does on POSIX. curl's standard output (the HTTP status) is
// a second pipe. Nothing here waits past the bound.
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

// Milliseconds left until the deadline (GetTickCount64's clock), 0 when past.
DWORD left_until(ULONGLONG deadline) {
    const ULONGLONG now = GetTickCount64();
    return now >= deadline ? 0 : static_cast<DWORD>(deadline - now);
}

// The pipe curl writes the reply into, read by the game without waiting
// past a deadline.
class reply_pipe {
  public:
    reply_pipe() {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        name_ = L"\\\\.\\pipe\\mzq-news-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                std::to_wstring(now.QuadPart);
        pipe_ = CreateNamedPipeW(
            name_.c_str(),
            PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
            PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 0,
            4096, 0, nullptr);
        event_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    }
    ~reply_pipe() {
        close();
        if (event_) CloseHandle(event_);
    }
    reply_pipe(const reply_pipe&) = delete;
    reply_pipe& operator=(const reply_pipe&) = delete;

    bool open() const { return pipe_ != INVALID_HANDLE_VALUE && event_ != nullptr; }
    const std::wstring& name() const { return name_; }

    // Copies what curl writes into file until it closes the pipe, max_bytes
    // have come, curl ends without opening it, or the deadline passes.
    // Returns the number of bytes copied.
    std::size_t copy_to(HANDLE file, std::size_t max_bytes, HANDLE curl, ULONGLONG deadline) {
        if (!connect(curl, deadline)) return 0;
        std::size_t copied = 0;
        char chunk[4096];
        while (copied < max_bytes) {
            DWORD want = static_cast<DWORD>(std::min(max_bytes - copied, sizeof chunk));
            DWORD got = 0, written = 0;
            if (!finish(ReadFile(pipe_, chunk, want, nullptr, &io_), deadline, got) || got == 0 ||
                !WriteFile(file, chunk, got, &written, nullptr) || written != got) {
                break;
            }
            copied += got;
        }
        return copied;
    }

    // Closes the pipe: curl's next write, if any, fails.
    void close() {
        if (pipe_ == INVALID_HANDLE_VALUE) return;
        CloseHandle(pipe_);
        pipe_ = INVALID_HANDLE_VALUE;
    }

  private:
    // Waits for curl to open the pipe; false if it ended first or the
    // deadline passed.
    bool connect(HANDLE curl, ULONGLONG deadline) {
        io_ = OVERLAPPED{};
        io_.hEvent = event_;
        if (ConnectNamedPipe(pipe_, &io_)) return true;
        if (GetLastError() == ERROR_PIPE_CONNECTED) return true;
        if (GetLastError() != ERROR_IO_PENDING) return false;
        HANDLE both[2] = {event_, curl};
        if (WaitForMultipleObjects(2, both, FALSE, left_until(deadline)) == WAIT_OBJECT_0) {
            return true;
        }
        cancel();
        return false;
    }

    // Completes an overlapped call that started, or gives it up at the
    // deadline; true with got set when it brought data.
    bool finish(BOOL started, ULONGLONG deadline, DWORD& got) {
        if (!started && GetLastError() != ERROR_IO_PENDING) return false;
        if (WaitForSingleObject(event_, left_until(deadline)) != WAIT_OBJECT_0) {
            cancel();
            return false;
        }
        return GetOverlappedResult(pipe_, &io_, &got, FALSE) != 0;
    }

    void cancel() {
        DWORD ignored = 0;
        CancelIo(pipe_);
        GetOverlappedResult(pipe_, &io_, &ignored, TRUE);
    }

    std::wstring name_;
    HANDLE pipe_ = INVALID_HANDLE_VALUE;
    HANDLE event_ = nullptr;
    OVERLAPPED io_{};
};

// What is in the pipe now, up to report_max bytes, without waiting for more.
std::string read_available(HANDLE pipe) {
    std::string report;
    char chunk[report_max];
    DWORD available = 0;
    while (report.size() < report_max &&
           PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
        DWORD n = 0;
        const DWORD want =
            std::min<DWORD>(available, report_max - static_cast<DWORD>(report.size()));
        if (!ReadFile(pipe, chunk, want, &n, nullptr) || n == 0) break;
        report.append(chunk, n);
    }
    return report;
}

// curl, started suspended in a job, its standard output into a pipe.
struct curl_process {
    HANDLE process = nullptr;
    HANDLE job = nullptr;
    HANDLE report = nullptr;  // the reading end of its standard output

    bool start(const std::wstring& exe, std::wstring cmdline) {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE write_end = nullptr;
        if (!CreatePipe(&report, &write_end, &inherit, 0)) return false;
        SetHandleInformation(report, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW si{};
        si.cb = sizeof si;
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdOutput = write_end;
        PROCESS_INFORMATION pi{};
        job = make_job();
        const bool started =
            CreateProcessW(exe.c_str(), cmdline.data(), nullptr, nullptr, TRUE,
                           CREATE_NO_WINDOW | CREATE_SUSPENDED, nullptr, nullptr, &si, &pi);
        CloseHandle(write_end);
        if (!started) return false;
        if (job) AssignProcessToJobObject(job, pi.hProcess);
        ResumeThread(pi.hThread);
        CloseHandle(pi.hThread);
        process = pi.hProcess;
        return true;
    }

    // Waits for curl's end until the deadline, then ends it and whatever it
    // started. Its exit status, or -1 if it did not end by itself.
    int finish(ULONGLONG deadline, std::string& reported) {
        DWORD status = 0;
        const bool ended = WaitForSingleObject(process, left_until(deadline)) == WAIT_OBJECT_0 &&
                           GetExitCodeProcess(process, &status);
        if (job) TerminateJobObject(job, 1);
        if (!job && !ended) TerminateProcess(process, 1);
        reported = read_available(report);
        return ended ? static_cast<int>(status) : -1;
    }

    ~curl_process() {
        for (HANDLE h : {process, job, report}) {
            if (h) CloseHandle(h);
        }
    }
};

}  // namespace

bool download(const std::string& url, const std::string& path, int max_seconds,
              std::size_t max_bytes) {
    max_seconds = std::max(1, max_seconds);
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(max_seconds) * 1000;
    const std::wstring curl = find_curl();
    if (curl.empty()) return false;
    // The reply goes into a new file of ours, held open until it replaces
    // path or is removed.
    const std::wstring target = widen(path);
    remove_stale_temp_files(target);
    std::wstring part;
    HANDLE file = create_unique_file(target, part);
    if (file == INVALID_HANDLE_VALUE) return false;
    reply_pipe pipe;
    curl_process run;
    bool ok = false;
    if (pipe.open() && run.start(curl, widen(command_line(curl_arguments(
                                           "curl.exe", url, narrow(pipe.name()), max_seconds))))) {
        const std::size_t kept = pipe.copy_to(file, max_bytes, run.process, deadline);
        pipe.close();
        std::string report;
        // curl keeps its own --max-time; a curl that overruns it is stopped,
        // so the bound holds in all cases.
        const int status = run.finish(deadline, report);
        ok = curl_fetch_kept(status, report, static_cast<long long>(kept), max_bytes) &&
             MoveFileExW(part.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING);
    }
    if (!ok) DeleteFileW(part.c_str());
    CloseHandle(file);
    return ok;
}

}  // namespace mzq
