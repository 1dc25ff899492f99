// mzq: options, the working folder, the console, then the game.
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

constexpr const char* version_text = "谜阵奇趣录 v0.5";

// How a run ended: its exit status, and whether its last word is a message
// that the player must be able to read.
struct ending {
    int status;
    bool message;
};

// Says why the game cannot work in its folder; returns the exit status.
int folder_failure(const mzq::game_folder& folder, const std::string& reason) {
    const std::string& work = folder.work;
    if (folder.kind == mzq::folder_kind::option) {
        mzq::print_message("mzq: cannot work in " + work + ": " + reason + "\n", true);
        return 2;
    }
    if (folder.error.empty()) {
        mzq::print_message("mzq: cannot keep the game's files in " + work + ": " + reason + "\n",
                           true);
    } else {
        mzq::print_message("mzq: no folder for the game's files: " + reason + "\n", true);
    }
    mzq::print_message("mzq: set XDG_DATA_HOME to a folder you can write, or play with -C DIR\n",
                       true);
    return mzq::folder_failure_status;
}

ending run(const std::vector<std::string>& args) {
    mzq::options opt = mzq::parse_options(args);
    if (!opt.error.empty()) {
        mzq::print_message(
            opt.error + "\n" + mzq::usage_text + "Try 'mzq --help' for more information.\n", true);
        return {2, true};
    }
    // Arguments are UTF-8 on every platform.
    const mzq::game_folder folder = mzq::choose_folder(mzq::gather_folder_facts(opt.dir));
    if (opt.help) {
        mzq::print_message(mzq::help_text(folder), false);
        return {0, true};
    }
    if (opt.version) {
        mzq::print_message(std::string(version_text) + "\n", false);
        return {0, true};
    }
    if (!folder.error.empty()) return {folder_failure(folder, folder.error), true};
    if (std::string reason = mzq::enter_folder(folder); !reason.empty()) {
        return {folder_failure(folder, reason), true};
    }
    mzq::set_shipped_notice(folder.shipped_notice);
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    mzq::set_instant(opt.instant);
    mzq::set_news_host(opt.news_host);
    auto console = mzq::open_console();
    mzq::set_backend(console.get());
    mzq::set_console_title(version_text);
    // The game ends on its own only after error 0x01 or 0x11, whose red line
    // stays on the screen; the end of input leaves nothing to read.
    int status = mzq::run_game(*console);
    return {status, status != 0};
}

}  // namespace

int main(int argc, char** argv) {
    mzq::prepare_process();
    ending end = run(mzq::program_arguments(argc, argv));
    if (end.message) mzq::keep_window_open("按任意键退出");
    return end.status;
}
