// mzq: options, the working folder, the console, then the game.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "app/game_folder.h"
#include "app/menu.h"
#include "app/options.h"
#include "platform/platform.h"
#include "save/news.h"
#include "screens/screens.h"
#include "shell/console.h"

namespace {

// Says why the game cannot work in its folder; returns the exit status.
int folder_failure(const mzq::game_folder& folder, const std::string& reason) {
    if (folder.kind == mzq::folder_kind::option) {
        std::fprintf(stderr, "mzq: cannot work in %s: %s\n", folder.work.string().c_str(),
                     reason.c_str());
        return 2;
    }
    if (folder.error.empty()) {
        std::fprintf(stderr, "mzq: cannot keep the game's files in %s: %s\n",
                     folder.work.string().c_str(), reason.c_str());
    } else {
        std::fprintf(stderr, "mzq: no folder for the game's files: %s\n", reason.c_str());
    }
    std::fputs("mzq: set XDG_DATA_HOME to a folder you can write, or play with -C DIR\n", stderr);
    return mzq::folder_failure_status;
}

}  // namespace

int main(int argc, char** argv) {
    mzq::prepare_process();
    mzq::options opt = mzq::parse_options(std::vector<std::string>(argv + 1, argv + argc));
    if (!opt.error.empty()) {
        std::fprintf(stderr, "%s\n%sTry 'mzq --help' for more information.\n", opt.error.c_str(),
                     mzq::usage_text);
        return 2;
    }
    const mzq::game_folder folder = mzq::choose_folder(mzq::gather_folder_facts(opt.dir));
    if (opt.help) {
        std::fputs(mzq::help_text(folder).c_str(), stdout);
        return 0;
    }
    if (opt.version) {
        std::puts("谜阵奇趣录 v0.5");
        return 0;
    }
    if (!folder.error.empty()) return folder_failure(folder, folder.error);
    if (std::string reason = mzq::enter_folder(folder); !reason.empty()) {
        return folder_failure(folder, reason);
    }
    mzq::set_shipped_notice(folder.shipped_notice.string());
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    mzq::set_instant(opt.instant);
    mzq::set_news_host(opt.news_host);
    auto console = mzq::open_console();
    mzq::set_backend(console.get());
    return mzq::run_game(*console);
}
