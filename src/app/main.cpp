// mzq: options, the working folder, the console, then the game.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/menu.h"
#include "app/options.h"
#include "platform/platform.h"
#include "save/news.h"
#include "shell/console.h"

int main(int argc, char** argv) {
    mzq::prepare_process();
    mzq::options opt = mzq::parse_options(std::vector<std::string>(argv + 1, argv + argc));
    if (!opt.error.empty()) {
        std::fprintf(stderr, "%s\n%s", opt.error.c_str(), mzq::usage_text);
        return 2;
    }
    if (opt.help) {
        std::fputs(mzq::usage_text, stdout);
        return 0;
    }
    if (opt.version) {
        std::puts("谜阵奇趣录 v0.5");
        return 0;
    }
    if (!opt.dir.empty()) {
        std::error_code ec;
        std::filesystem::current_path(opt.dir, ec);
        if (ec) {
            std::fprintf(stderr, "mzq: cannot work in %s: %s\n", opt.dir.c_str(),
                         ec.message().c_str());
            return 2;
        }
    }
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    mzq::set_instant(opt.instant);
    mzq::set_news_host(opt.news_host);
    auto console = mzq::open_console();
    mzq::set_backend(console.get());
    return mzq::run_game(*console);
}
