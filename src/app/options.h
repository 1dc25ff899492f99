// The command line:
// mzq [-C DIR] [--instant] [--news-host URL] [--lang zh|en] [-h|--help] [-V|--version]
#pragma once

#include <string>
#include <vector>

#include "app/game_folder.h"

namespace mzq {

struct options {
    std::string dir;        // -C DIR: work in DIR
    bool instant = false;   // --instant: skip every wait and typewriter delay
    std::string news_host;  // --news-host URL; empty: environment, then build default
    std::string lang;       // --lang: a language the game speaks; empty: the user's
    bool help = false;
    bool version = false;
    // Non-empty: a bad command line (status 2), told in the message language.
    std::string error;
};

options parse_options(const std::vector<std::string>& args);
// The usage line, which follows the error of a bad command line.
std::string usage_text();
// mzq -h: the usage, one line per option, the folder the game keeps its
// files in (as chosen for this run), and the exit statuses.
std::string help_text(const game_folder& folder);

}  // namespace mzq
