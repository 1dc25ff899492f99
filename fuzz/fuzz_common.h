// Shared set-up of the fuzz targets: a private working folder, so saves and
// notice files land in a temporary directory. The targets change directory,
// so give libFuzzer absolute corpus paths.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace mzq::fuzz {

inline void enter_scratch_dir() {
    static bool done = false;
    if (done) return;
    done = true;
    auto dir = std::filesystem::temp_directory_path() /
               ("mzq-fuzz-" + std::to_string(static_cast<long>(std::rand())));
    std::filesystem::create_directories(dir / "strings");
    std::filesystem::current_path(dir);
}

}  // namespace mzq::fuzz
