// A stand-in for curl.exe that the Windows download tests put first on PATH.
// The last path segment of the URL picks what it does:
//   ok      writes its arguments, one per line, to the -o file; status 0
//   nofile  writes nothing; status 0 (an empty reply)
//   fail    writes part of a file; status 22 (curl's HTTP error)
//   hang    never ends (the caller must stop it)
#include <windows.h>

#include <fstream>
#include <string>

int main(int argc, char** argv) {
    std::string out, url = argc > 1 ? argv[argc - 1] : "";
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "-o") out = argv[i + 1];
    }
    std::string what = url.substr(url.rfind('/') + 1);
    if (what == "hang") Sleep(INFINITE);
    if (what == "nofile") return 0;
    std::ofstream file(out, std::ios::binary);
    if (!file) return 23;
    if (what != "ok") {
        file << "par";
        return 22;
    }
    for (int i = 1; i < argc; ++i) file << argv[i] << '\n';
    return 0;
}
