// A stand-in for curl.exe that the Windows download tests put first on PATH.
// The last path segment of the URL picks what it does:
//   ok      writes its arguments, one per line, to the -o file; status 0
//   nofile  writes nothing; status 0
//   fail    writes part of a file; status 22 (curl's HTTP error)
//   hang    never ends (the caller must stop it)
#include <windows.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    std::string out, url = argc > 1 ? argv[argc - 1] : "";
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "-o") out = argv[i + 1];
    }
    std::string what = url.substr(url.rfind('/') + 1);
    if (what == "hang") Sleep(INFINITE);
    if (what == "nofile") return 0;
    FILE* f = std::fopen(out.c_str(), "wb");
    if (!f) return 23;
    if (what == "ok") {
        for (int i = 1; i < argc; ++i) std::fprintf(f, "%s\n", argv[i]);
    } else {
        std::fputs("par", f);
    }
    std::fclose(f);
    return what == "ok" ? 0 : 22;
}
