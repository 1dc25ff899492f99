// A stand-in for curl.exe that the Windows download tests put first on PATH.
// It prints an HTTP status on standard output, as "-w %{http_code}" makes
// curl do. The last path segment of the URL picks what it does:
//   ok        writes its arguments, one per line, to the -o file; 200, status 0
//   empty     writes nothing; 200, status 0 (an empty reply)
//   redirect  writes "1"; 302, status 0 (curl -f takes a redirect as success)
//   big       writes one byte more than --max-filesize; 200, status 0 (a
//             reply of unknown length, which old curl versions do not stop)
//   fail      writes part of a file; 404, status 22 (curl's HTTP error)
//   hang      never ends (the caller must stop it)
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    std::string out, url = argc > 1 ? argv[argc - 1] : "";
    long max_bytes = 0;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "-o") out = argv[i + 1];
        if (std::string(argv[i]) == "--max-filesize") max_bytes = std::stol(argv[i + 1]);
    }
    std::string what = url.substr(url.rfind('/') + 1);
    if (what == "hang") Sleep(INFINITE);
    std::ofstream file(out, std::ios::binary);
    if (!file) return 23;
    if (what == "fail") {
        file << "par";
        std::fputs("404", stdout);
        return 22;
    }
    std::fputs(what == "redirect" ? "302" : "200", stdout);
    if (what == "redirect") file << "1\n";
    if (what == "big") file << std::string(static_cast<std::size_t>(max_bytes) + 1, 'x');
    if (what == "ok") {
        for (int i = 1; i < argc; ++i) file << argv[i] << '\n';
    }
    return 0;
}
