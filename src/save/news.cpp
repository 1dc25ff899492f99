// The news host setting and the news fetch; see news.h.
#include "save/news.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/platform.h"
#include "text/language.h"

namespace mzq {
namespace {

// Chooses the news host from the command-line option, the MZQ_NEWS_HOST variable or the build
// default, in that order, and downloads only from an https host into data.txt, then reads back
// that file's first line. host_option stays empty until set_news_host gives it a value.
std::string host_option;

const char* const news_file = "data.txt";

// URL schemes are case-insensitive.
bool is_https(const std::string& url) {
    const std::string scheme = "https://";
    // An equal size fails too, so the URL must have something after the scheme.
    if (url.size() <= scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    }
    return true;
}

}  // namespace

void set_news_host(std::string host) {
    host_option = std::move(host);
}

std::string news_host() {
    if (!host_option.empty()) return host_option;
    const char* env = std::getenv("MZQ_NEWS_HOST");
    if (env != nullptr && *env != '\0') return env;
    return MZQ_NEWS_HOST_DEFAULT;
}

std::string first_line(const std::string& path) {
    std::string line = read_small_file(path, news_max_bytes).bytes;
    // find returns npos when there is no newline, so min keeps the whole text.
    line.resize(std::min(line.size(), line.find('\n')));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

std::string fetch_news(int max_seconds) {
    const std::string host = news_host();
    if (!is_https(host)) return {};
    color(grey);
    put_line(tr("正在获取游戏动态......"));
    colorclear(output_handle());
    flush();
    if (!download(host + "/mzq/data.txt", news_file, max_seconds, news_max_bytes)) return {};
    return first_line(news_file);
}

}  // namespace mzq
