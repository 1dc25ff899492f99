// Shared set-up of the fuzz targets: a private working folder, so saves and
// notice files land in a temporary directory, and no news fetch, so a run
// never starts a download (the fetch has tests of its own). The targets
// change directory, so give libFuzzer absolute corpus paths.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "save/news.h"

namespace mzq::fuzz {

inline void set_up_run() {
    static bool done = false;
    if (done) return;
    done = true;
    set_news_host("offline");
    auto dir = std::filesystem::temp_directory_path() /
               ("mzq-fuzz-" + std::to_string(static_cast<long>(std::rand())));
    std::filesystem::create_directories(dir / "strings");
    std::filesystem::current_path(dir);
}

}  // namespace mzq::fuzz
