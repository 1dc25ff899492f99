// The catalogues built into the program: each language's po/LL.po as msgfmt
// compiled it (a GNU .mo file), turned into bytes of a source file by the
// build (cmake/catalogues.cmake). Only the language lookup reads them.
#pragma once

#include <cstddef>

namespace mzq {

struct compiled_catalogue {
    const char* code;  // the language, from the file's name: "en" for en.po
    const unsigned char* bytes;
    std::size_t size;
};

extern const compiled_catalogue compiled_catalogues[];
extern const std::size_t compiled_catalogue_count;

}  // namespace mzq
