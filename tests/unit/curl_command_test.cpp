// The curl command line of the news download and the reading of curl's report.
#include "platform/download/curl_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mzq {
namespace {

// Only a report of a 2xx status is a good reply: a redirect, an error, no
// reply at all ("000") and anything that is not exactly three digits is not.
TEST(CurlReply, OnlyTwoHundreds) {
    const struct {
        const char* report;
        bool good;
    } cases[] = {
        {"200", true},  {"204", true},  {"299", true},   {"302", false}, {"301", false},
        {"304", false}, {"404", false}, {"500", false},  {"000", false}, {"100", false},
        {"", false},    {"20", false},  {"2000", false}, {"2x0", false}, {"200\n", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(curl_reply_succeeded(c.report), c.good) << '"' << c.report << '"';
    }
}

// The settings file is skipped (-q must come first), the size is capped, the
// status is reported, and the URL comes last after "--" whatever it holds.
TEST(CurlReply, ArgumentOrder) {
    std::vector<std::string> args = curl_arguments("curl", "-K/etc/passwd", "out", 0, 4096);
    ASSERT_GE(args.size(), 4u);
    EXPECT_EQ(args[0], "curl");
    EXPECT_EQ(args[1], "-q");
    EXPECT_EQ(args[args.size() - 2], "--");
    EXPECT_EQ(args.back(), "-K/etc/passwd");
    auto after = [&](const std::string& option) {
        for (std::size_t i = 0; i + 1 < args.size(); ++i) {
            if (args[i] == option) return args[i + 1];
        }
        return std::string("(absent)");
    };
    EXPECT_EQ(after("--max-filesize"), "4096");
    EXPECT_EQ(after("--max-time"), "1") << "a bound of 0 s is 1 s";
    EXPECT_EQ(after("--connect-timeout"), "1");
    EXPECT_EQ(after("-w"), "%{http_code}");
    EXPECT_EQ(after("-o"), "out");
    EXPECT_EQ(after("--proto"), "=https");
}

}  // namespace
}  // namespace mzq
