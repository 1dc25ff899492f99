// Command-line parsing, kept apart from main() so that it is tested.
#include "app/options.h"

namespace mzq {

const char* const usage_text =
    "usage: mzq [-C DIR] [--instant] [--news-host URL] [-h|--help] [-V|--version]\n";

std::string help_text(const game_folder& folder) {
    std::string files;
    if (folder.error.empty()) {
        files = "Files: the game keeps them in " + folder.work + "\n";
        if (folder.kind == folder_kind::per_user)
            files += "  (your own folder, made on first start)\n";
    } else {
        files = "Files: there is no folder for them: " + folder.error + ";\n" +
                "  set XDG_DATA_HOME or HOME, or use -C DIR\n";
    }
    files +=
        "  file/userdata.txt    the save code, written when you save\n"
        "  data.txt             the news, when you allow the network\n"
        "  strings/notice1.mzq  the notice board";
    if (!folder.shipped_notice.empty()) {
        files += ", else\n                       " + folder.shipped_notice;
    }
    files += "\n";
    return std::string(usage_text) +
           "谜阵奇趣录 v0.5, a Chinese puzzle game for the text console.\n"
           "\n"
           "  -C DIR           work in DIR, which holds file/ and strings/\n"
           "  --instant        skip every wait and typewriter delay\n"
           "  --news-host URL  the news host, https only (default: $MZQ_NEWS_HOST,\n"
           "                   else " MZQ_NEWS_HOST_DEFAULT
           ")\n"
           "  -h, --help       print this help and exit\n"
           "  -V, --version    print the version and exit\n"
           "\n" +
           files +
           "\n"
           "Exit status:\n"
           "  0    the input ended\n"
           "  1    the save code was not valid (error 0x01)\n"
           "  2    a bad command line, or -C DIR cannot be entered\n"
           "  " +
           std::to_string(folder_failure_status) +
           "    the folder for the game's files cannot be made or written\n"
           "  130  ended by Ctrl+C\n"
           "  255  the network answer was neither 0 nor 1 (error 0x11)\n";
}

options parse_options(const std::vector<std::string>& args) {
    options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const std::string& name) -> std::string {
            if (i + 1 >= args.size()) {
                o.error = "mzq: " + name + " needs a value";
                return {};
            }
            return args[++i];
        };
        if (a == "-C") {
            o.dir = value(a);
        } else if (a.rfind("-C", 0) == 0 && a.size() > 2) {
            o.dir = a.substr(2);
        } else if (a == "--instant") {
            o.instant = true;
        } else if (a == "--news-host") {
            o.news_host = value(a);
        } else if (a.rfind("--news-host=", 0) == 0) {
            o.news_host = a.substr(12);
        } else if (a == "-h" || a == "--help") {
            o.help = true;
        } else if (a == "-V" || a == "--version") {
            o.version = true;
        } else {
            o.error = "mzq: unknown option: " + a;
        }
        if (!o.error.empty()) break;
    }
    return o;
}

}  // namespace mzq
