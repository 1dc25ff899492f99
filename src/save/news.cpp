// The news host setting and the news fetch; see news.h.
#include "save/news.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/platform.h"

namespace mzq {
namespace {

std::string host_option;

const char* const news_file = "data.txt";
// curl writes here first, so that a failed fetch never touches data.txt.
const char* const news_part = "data.txt.part";

// URL schemes are case-insensitive.
bool is_https(const std::string& url) {
    const std::string scheme = "https://";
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
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) return {};
    std::string line;
    for (int ch; (ch = std::fgetc(in)) != EOF && ch != '\n';) line += static_cast<char>(ch);
    std::fclose(in);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

std::string fetch_news(handle h, int max_seconds) {
    const std::string host = news_host();
    if (!is_https(host)) return {};
    color(8);
    put_line("正在获取游戏动态......");
    colorclear(h);
    flush();
    if (!download(host + "/mzq/data.txt", news_part, max_seconds)) return {};
    std::error_code ec;
    std::filesystem::rename(news_part, news_file, ec);
    if (ec) {
        std::filesystem::remove(news_part, ec);
        return {};
    }
    return first_line(news_file);
}

}  // namespace mzq
