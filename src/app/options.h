// The command line: mzq [-C DIR] [--instant] [--news-host URL] [-h|--help] [-V|--version]
#pragma once

#include <string>
#include <vector>

#include "app/game_folder.h"

namespace mzq {

struct options {
    std::string dir;        // -C DIR: work in DIR
    bool instant = false;   // --instant: skip every wait and typewriter delay
    std::string news_host;  // --news-host URL; empty: environment, then build default
    bool help = false;
    bool version = false;
    std::string error;  // non-empty: a bad command line (status 2)
};

options parse_options(const std::vector<std::string>& args);
// The usage line, which follows the error of a bad command line.
extern const char* const usage_text;
// mzq -h: the usage, one line per option, the folder the game keeps its
// files in (as chosen for this run), and the exit statuses.
std::string help_text(const game_folder& folder);

}  // namespace mzq
