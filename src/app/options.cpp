// Command-line parsing, kept apart from main() so that it is tested.
#include "app/options.h"

namespace mzq {

const char* const usage_text =
    "usage: mzq [-C DIR] [--instant] [--news-host URL] [-h|--help] [-V|--version]\n";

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
