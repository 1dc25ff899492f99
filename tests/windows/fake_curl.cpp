// A stand-in for curl.exe that the Windows download tests put first on PATH.
// It prints an HTTP status on standard output when it ends, as
// "-w %{http_code}" makes curl do, and like curl it ends with status 23 when
// a write into its -o file fails. The last path segment of the URL picks what
// it does:
//   ok        writes its arguments, one per line, to the -o file; 200, status 0
//   empty     writes nothing; 200, status 0 (an empty reply)
//   redirect  writes "1"; 302, status 0 (curl -f takes a redirect as success)
//   big       writes "1", a line end and 64 KB more; 200
//   child     writes "1" and a line end, starts a copy of itself that holds
//             its standard output for 25 s, and ends; 200, status 0
//   fail      writes part of a file; 404, status 22 (curl's HTTP error)
//   hang      never ends (the caller must stop it)
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// Writes bytes to the open file in pieces, as curl does; false if one fails.
bool write_out(HANDLE file, const std::string& bytes) {
    for (std::size_t at = 0; at < bytes.size(); at += 1024) {
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(1024, bytes.size() - at));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data() + at, piece, &written, nullptr) || written != piece) {
            return false;
        }
    }
    return true;
}

// Starts this program again with "--hold", inheriting the standard output.
void leave_a_child() {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring cmdline = L"curl.exe --hold";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    PROCESS_INFORMATION pi{};
    if (CreateProcessW(self, cmdline.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si,
                       &pi)) {
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--hold") {
        Sleep(25000);
        return 0;
    }
    std::string out, url = argc > 1 ? argv[argc - 1] : "";
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "-o") out = argv[i + 1];
    }
    std::string what = url.substr(url.rfind('/') + 1);
    if (what == "hang") Sleep(INFINITE);
    HANDLE file = CreateFileA(out.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 23;
    std::string body;
    if (what == "fail") body = "par";
    if (what == "redirect" || what == "child") body = "1\n";
    if (what == "big") body = "1\n" + std::string(64 << 10, 'x');
    if (what == "ok") {
        for (int i = 1; i < argc; ++i) body += std::string(argv[i]) + '\n';
    }
    const bool written = write_out(file, body);
    CloseHandle(file);
    if (what == "child") leave_a_child();
    std::fputs(what == "fail" ? "404" : what == "redirect" ? "302" : "200", stdout);
    std::fflush(stdout);
    if (what == "fail") return 22;
    return written ? 0 : 23;
}
