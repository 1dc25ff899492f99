// The news line: with the player's consent the start-up dialogue fetches the
// news file from the news host and keeps its first line, which the main menu
// compares with "1" to announce a newer version.
#pragma once

#include <cstddef>
#include <string>

#include "shell/console.h"

namespace mzq {

// The longest the news fetch may keep the player waiting, in seconds.
constexpr int news_max_seconds = 10;
// The largest news file taken, in bytes: its first line is a version mark,
// and a reply that is larger is no news file of ours.
constexpr std::size_t news_max_bytes = 4096;

// The --news-host of the command line (main() sets it). Empty leaves the
// choice to the environment variable MZQ_NEWS_HOST, then to the build default.
void set_news_host(std::string host);
// The news host in force.
std::string news_host();

// Fetches the news host's "/mzq/data.txt" into data.txt in the working folder
// and returns its first line. Only https:// hosts are fetched, and only a
// 2xx reply of 1 to news_max_bytes bytes is taken. Any failure returns ""
// silently and leaves an older data.txt as it was. A grey line tells the
// player why the game waits.
std::string fetch_news(int max_seconds = news_max_seconds);

// The first line of a file without "\n" or a "\r" before it, from at most
// its first news_max_bytes; "" if the file cannot be read or is no regular
// file.
std::string first_line(const std::string& path);

}  // namespace mzq
