// The news line: with the player's consent the start-up dialogue fetches the
// news file from the news host and keeps its first line, which the main menu
// compares with "1" to announce a newer version.
#pragma once

#include <string>

#include "shell/console.h"

namespace mzq {

// The longest the news fetch may keep the player waiting, in seconds.
constexpr int news_max_seconds = 10;

// The --news-host of the command line (main() sets it). Empty leaves the
// choice to the environment variable MZQ_NEWS_HOST, then to the build default.
void set_news_host(std::string host);
// The news host in force.
std::string news_host();

// Fetches the news host's "/mzq/data.txt" into data.txt in the working folder
// and returns its first line. Only https:// hosts are fetched. Any failure
// returns "" silently and leaves an older data.txt as it was. A grey line
// tells the player why the game waits.
std::string fetch_news(handle h, int max_seconds = news_max_seconds);

// The first line of a file without "\n" or a "\r" before it; "" if the file
// cannot be read.
std::string first_line(const std::string& path);

}  // namespace mzq
