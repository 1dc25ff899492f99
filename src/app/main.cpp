// mzq: the languages, options, the working folder, the console, then the game.
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "app/game_folder.h"
#include "app/menu.h"
#include "app/options.h"
#include "platform/platform.h"
#include "save/login.h"
#include "save/news.h"
#include "screens/screens.h"
#include "shell/console.h"
#include "text/language.h"

namespace {

// -V prints it as it is; the console window's title is in the screen language.
constexpr const char* version_text = N_("谜阵奇趣录 v0.5");

// How a run ended: its exit status, whether its last word is a message
// that the player must be able to read, and a line for standard error once
// the console is as the game found it.
struct ending {
    int status;
    bool message;
    std::string after = {};
};

// After error 0x01: what a save code is, and how a new game starts.
constexpr const char* code_help =
    N_("mzq: 读档码是存档时显示的四个字符,例如Ka0n;要开始新游戏,请重新运行并输入K00n\n");

// Says why the game cannot work in its folder; returns the exit status.
int folder_failure(const mzq::game_folder& folder, const std::string& reason) {
    using mzq::fill, mzq::tr_msg;
    const std::string work = mzq::system_text(folder.work);
    if (folder.kind == mzq::folder_kind::option) {
        mzq::print_message(fill(tr_msg("mzq: 无法在 %s 中运行: %s\n"), {work, reason}), true);
        return 2;
    }
    if (folder.error.empty()) {
        mzq::print_message(fill(tr_msg("mzq: 无法把游戏文件放在 %s: %s\n"), {work, reason}), true);
        mzq::print_message(
            tr_msg("mzq: 请把 XDG_DATA_HOME 设为你能写入的文件夹,或用 -C 目录 来玩\n"), true);
    } else {
        // No base folder to make it under: one line says why and what to do.
        mzq::print_message(fill(tr_msg("mzq: 没有存放游戏文件的文件夹: %s; 请把 XDG_DATA_HOME "
                                       "设为你能写入的文件夹,或用 -C 目录 来玩\n"),
                                {reason}),
                           true);
    }
    return mzq::folder_failure_status;
}

// The languages of the run: --lang for both the screens and the messages,
// else the user's language, from the environment as gettext reads it or
// else from the system (Windows).
void use_languages(const std::string& lang) {
    std::string user = lang;
    if (user.empty()) {
        user = mzq::environment_language(std::getenv)
                   .value_or(std::string(mzq::spoken_language(mzq::system_language())));
    }
    const mzq::language_choice choice = mzq::choose_languages(user);
    mzq::set_screen_language(choice.screens);
    mzq::set_message_language(choice.messages);
}

ending run(const std::vector<std::string>& args) {
    use_languages("");
    mzq::options opt = mzq::parse_options(args);
    if (!opt.lang.empty()) {
        use_languages(opt.lang);
        // A bad option after --lang is told in the language it asked for.
        if (!opt.error.empty()) opt = mzq::parse_options(args);
    }
    if (!opt.error.empty()) {
        mzq::print_message(opt.error + "\n" + mzq::usage_text() +
                               mzq::tr_msg("运行 'mzq --help' 查看更多说明。\n"),
                           true);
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
    // A release that is a folder, started without it: the game plays on, with
    // an empty notice board and its save wherever it was started.
    if (mzq::released_as_folder() && folder.kind != mzq::folder_kind::option &&
        !mzq::notice_found(folder)) {
        mzq::print_message(
            mzq::fill(mzq::tr_msg("mzq: 找不到%s,请先解压整个压缩包,再运行其中的mzq.exe\n"),
                      {mzq::native_path("strings/notice1.mzq")}),
            true);
    }
    mzq::set_shipped_notice(folder.shipped_notice);
    mzq::set_prompt_note(mzq::save_note(folder));
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    mzq::set_instant(opt.instant);
    mzq::set_news_host(opt.news_host);
    auto console = mzq::open_console();
    mzq::set_backend(console.get());
    mzq::set_console_title(mzq::tr(version_text));
    // The game ends on its own only after error 0x01 or 0x11, whose red line
    // stays on the screen; the end of input leaves nothing to read.
    int status = mzq::run_game();
    return {status, status != 0, status == 1 ? mzq::tr_msg(code_help) : ""};
}

}  // namespace

int main(int argc, char** argv) {
    mzq::prepare_process();
    ending end = run(mzq::program_arguments(argc, argv));
    if (!end.after.empty()) mzq::print_message(end.after, true);
    if (end.message) mzq::keep_window_open(mzq::tr("按任意键退出"));
    return end.status;
}
