// The news download's curl command; see curl_args.h.
#include "platform/download/curl_args.h"

#include <algorithm>

namespace mzq {
namespace {
// The connect phase may take up to this much of the bound.
constexpr int connect_seconds = 5;
}  // namespace

std::vector<std::string> curl_arguments(const std::string& program, const std::string& url,
                                        const std::string& path, int max_seconds) {
    // A bound of zero or less becomes one second; the connect timeout is the smaller of five and
    // the bound, so max_seconds 3 gives both timeouts 3.
    max_seconds = std::max(1, max_seconds);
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
            "-w",
            "%{http_code}",
            "-o",
            path,
            "--",
            url};
}

bool curl_reply_succeeded(std::string_view report) {
    auto digit = [](char ch) { return ch >= '0' && ch <= '9'; };
    // Only three characters led by '2' pass: "204" does, while "301", "000" and an empty report do
    // not.
    return report.size() == 3 && report[0] == '2' && digit(report[1]) && digit(report[2]);
}

bool curl_fetch_kept(int exit_status, std::string_view report, long long size,
                     std::size_t max_bytes) {
    const auto limit = static_cast<long long>(max_bytes);
    const bool whole = exit_status == 0 && size <= limit;
    // A write error counts only when exactly the limit was written: with max_bytes 4096, status 23
    // keeps 4096 bytes but not 4000.
    const bool cut = exit_status == curl_write_error && size == limit;
    // An empty body is never kept, whatever the reply.
    return (whole || cut) && size > 0 && curl_reply_succeeded(report);
}

}  // namespace mzq
