// mzq: options, the working folder, the console, then the game.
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

namespace {

namespace fs = std::filesystem;

constexpr const char* version_text = "谜阵奇趣录 v0.5";

// How a run ended: its exit status, and whether its last word is a message
// that the player must be able to read.
struct ending {
    int status;
    bool message;
};

bool holds_game_files(const fs::path& dir) {
    std::error_code ec;
    return fs::is_regular_file(dir / "strings" / "notice1.mzq", ec);
}

// Goes to the folder the game works in: the one -C names; without -C the
// current folder, or the program's own folder when only that one holds the
// game's files (a shortcut that starts somewhere else). Folder names are
// UTF-8. False, with a message, when -C names no folder to work in.
bool enter_work_folder(const std::string& dir) {
    std::error_code ec;
    if (dir.empty()) {
        std::string own = mzq::program_folder();
        if (!own.empty() && !holds_game_files(".") && holds_game_files(fs::u8path(own))) {
            fs::current_path(fs::u8path(own), ec);
        }
        return true;
    }
    fs::current_path(fs::u8path(dir), ec);
    if (ec) {
        mzq::print_message("mzq: cannot work in " + dir + ": " + ec.message() + "\n", true);
        return false;
    }
    return true;
}

ending run(const std::vector<std::string>& args) {
    mzq::options opt = mzq::parse_options(args);
    if (!opt.error.empty()) {
        mzq::print_message(opt.error + "\n" + mzq::usage_text, true);
        return {2, true};
    }
    if (opt.help) {
        mzq::print_message(mzq::usage_text, false);
        return {0, true};
    }
    if (opt.version) {
        mzq::print_message(std::string(version_text) + "\n", false);
        return {0, true};
    }
    if (!enter_work_folder(opt.dir)) return {2, true};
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
    ending end = run(mzq::program_arguments(argc, argv));
    if (end.message) mzq::keep_window_open("按任意键退出");
    return end.status;
}
