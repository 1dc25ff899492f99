// Command-line parsing, kept apart from main() so that it is tested. Its
// help and errors are messages outside the game, in the message language.
#include "app/options.h"

#include "platform/platform.h"
#include "text/language.h"

namespace mzq {

// Fills the --lang slot with language_list() at call time, so the usage line offers whatever
// languages that list returns.
std::string usage_text() {
    return fill(tr_msg("用法: mzq [-C 目录] [--instant] [--news-host URL] [--lang %s] "
                       "[-h|--help] [-V|--version]\n"),
                {language_list()});
}

namespace {

// Where the game keeps its files for this run, and why.
std::string files_text(const game_folder& folder) {
    std::string files;
    // A set folder.error means there is no folder to work in, so the text gives that reason and
    // what to set in place of a path.
    if (folder.error.empty()) {
        files = fill(tr_msg("文件: 游戏把它们放在 %s\n"), {system_text(folder.work)});
        if (folder.kind == folder_kind::per_user)
            files += tr_msg("  (你自己的文件夹,首次启动时建立)\n");
    } else {
        files = fill(tr_msg("文件: 没有存放它们的文件夹: %s;\n"
                            "  请设置 XDG_DATA_HOME 或 HOME,或使用 -C 目录\n"),
                     {folder.error});
    }
    // Paths as the platform's shell writes them (Windows: file\userdata.txt).
    files += fill(tr_msg("  %s    读档码,存档时写入\n"
                         "  data.txt             游戏动态,允许联网时取得\n"
                         "  %s  公告栏"),
                  {native_path("file/userdata.txt"), native_path("strings/notice1.mzq")});
    // The fallback notice path is added only when an installed game has a shipped notice;
    // otherwise the notice line ends at its relative path.
    if (!folder.shipped_notice.empty()) {
        files += fill(tr_msg(",否则为\n                       %s"),
                      {system_text(folder.shipped_notice)});
    }
    return files + "\n";
}

}  // namespace

// Built after the folder has been chosen, so the files section names this run's folder; the
// folder-failure status is filled in from folder_failure_status.
std::string help_text(const game_folder& folder) {
    return usage_text() + tr_msg("谜阵奇趣录 v0.5,一款在文字终端里玩的中文解谜游戏。\n") + "\n" +
           fill(tr_msg("  -C 目录          在该目录中运行,它存放 %s 和 %s\n"
                       "  --instant        跳过所有等待和打字效果\n"
                       "  --news-host URL  游戏动态的主机,只限 https(默认: %s,\n"
                       "                   否则 %s)\n"
                       "  --lang %s     游戏文字的语言(默认: 你的语言)\n"
                       "  -h, --help       显示本帮助并退出\n"
                       "  -V, --version    显示版本并退出\n"),
                {native_path("file/"), native_path("strings/"), variable_reference("MZQ_NEWS_HOST"),
                 MZQ_NEWS_HOST_DEFAULT, language_list()}) +
           "\n" + files_text(folder) + "\n" +
           fill(tr_msg("退出状态:\n"
                       "  0    输入已结束\n"
                       "  1    读档码无效(错误 0x01)\n"
                       "  2    命令行有误,或无法进入 -C 目录\n"
                       "  %s    无法建立或写入存放游戏文件的文件夹\n"
                       "  130  被 Ctrl+C 结束\n"
                       "  255  联网回答既不是 0 也不是 1(错误 0x11)\n"),
                {std::to_string(folder_failure_status)});
}

// Scans left to right and stops at the first error, so later arguments are never examined; a
// repeated option overwrites the earlier value, e.g. "-C a -C b" leaves dir "b".
options parse_options(const std::vector<std::string>& args) {
    options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the option's value and advances i past it; at the end of args
        // it sets the error and returns an empty string.
        auto value = [&](const std::string& name) -> std::string {
            if (i + 1 >= args.size()) {
                o.error = fill(tr_msg("mzq: %s 需要一个值"), {name});
                return {};
            }
            return args[++i];
        };
        // spoken_language gives an empty string for a name the game does not speak, which turns
        // into the error that lists the choices.
        auto language = [&](const std::string& name) {
            o.lang = spoken_language(name);
            if (o.lang.empty()) {
                o.error = fill(tr_msg("mzq: 未知的语言: %s (可选 %s)"),
                               {system_text(name), language_list()});
            }
        };
        if (a == "-C") {
            o.dir = value(a);
        } else if (a.rfind("-C", 0) == 0 && a.size() > 2) {
            // The attached form: "-Cgames" gives dir "games"; a bare "-C" is handled by the branch
            // above.
            o.dir = a.substr(2);
        } else if (a == "--instant") {
            o.instant = true;
        } else if (a == "--news-host") {
            o.news_host = value(a);
        } else if (a.rfind("--news-host=", 0) == 0) {
            o.news_host = a.substr(12);
        } else if (a == "--lang") {
            std::string name = value(a);
            // Skipped when value() has already reported a missing value, so that error is the one
            // kept.
            if (o.error.empty()) language(name);
        } else if (a.rfind("--lang=", 0) == 0) {
            // 7 is the length of "--lang=".
            language(a.substr(7));
        } else if (a == "-h" || a == "--help") {
            o.help = true;
        } else if (a == "-V" || a == "--version") {
            o.version = true;
        } else {
            // Any other argument, positional ones included, is an error.
            o.error = fill(tr_msg("mzq: 未知的选项: %s"), {system_text(a)});
        }
        if (!o.error.empty()) break;
    }
    return o;
}

}  // namespace mzq
