// The curl command line of the news download; see curl_command.h.
#include "platform/download/curl_command.h"

#include <algorithm>

namespace mzq {
namespace {

// The connect phase may take up to this much of the bound.
constexpr int connect_seconds = 5;

}  // namespace

std::vector<std::string> curl_arguments(const std::string& program, const std::string& url,
                                        const std::string& out_path, int max_seconds,
                                        std::size_t max_bytes) {
    max_seconds = std::max(1, max_seconds);
    // --globoff: brackets and braces in the address are taken literally, not
    // as curl's multi-URL patterns. "--" ends the options, whatever the URL.
    return {program,
            "-q",
            "-s",
            "-f",
            "--globoff",
            "--proto",
            "=https",
            "--connect-timeout",
            std::to_string(std::min(connect_seconds, max_seconds)),
            "--max-time",
            std::to_string(max_seconds),
            "--max-filesize",
            std::to_string(max_bytes),
            "-w",
            "%{http_code}",
            "-o",
            out_path,
            "--",
            url};
}

bool curl_reply_succeeded(std::string_view report) {
    return report.size() == 3 && report[0] == '2' && report[1] >= '0' && report[1] <= '9' &&
           report[2] >= '0' && report[2] <= '9';
}

}  // namespace mzq
