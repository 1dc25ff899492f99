// Windows command lines built from argument vectors, and the curl command
// that the news download runs.
#include "platform/download/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/download/curl_args.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/windows/wide.h"
#endif

namespace mzq {
namespace {

// Arguments that need no quotes stay as they are; the others are quoted with
// quotes escaped and backslashes doubled only before a quote.
TEST(CommandLine, QuotingTable) {
    const std::pair<std::string, std::string> cases[] = {
        {"-s", "-s"},
        {"https://news.example/mzq/data.txt", "https://news.example/mzq/data.txt"},
        {"", "\"\""},
        {"a b", "\"a b\""},
        {"tab\there", "\"tab\there\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"C:\\dir\\file", "C:\\dir\\file"},
        {"C:\\my dir\\", "\"C:\\my dir\\\\\""},
        {"a\\\"b", "\"a\\\\\\\"b\""},
        {"&|<>^%PATH%", "&|<>^%PATH%"},
    };
    for (const auto& [arg, quoted] : cases) EXPECT_EQ(quote_argument(arg), quoted) << arg;
}

// The arguments are joined by single spaces.
TEST(CommandLine, JoinsArguments) {
    EXPECT_EQ(command_line({"curl.exe", "-o", "my file.part", ""}),
              "curl.exe -o \"my file.part\" \"\"");
}

// The news download's curl command: https only, the address literal and last
// behind "--" (an address that looks like an option stays an address), the
// connect phase and the whole run bounded, a bound of 0 or less read as 1 s.
TEST(CurlArguments, BoundedHttpsOnlyAddressLast) {
    const struct {
        int max_seconds;
        const char* connect;
        const char* total;
    } cases[] = {{10, "5", "10"}, {3, "3", "3"}, {0, "1", "1"}, {-7, "1", "1"}};
    for (const auto& c : cases) {
        std::vector<std::string> args =
            curl_arguments("curl", "--output=/etc/x", "d.part", c.max_seconds);
        auto after = [&](const char* opt) {
            auto it = std::find(args.begin(), args.end(), opt);
            return it == args.end() || it + 1 == args.end() ? std::string() : *(it + 1);
        };
        EXPECT_EQ(args.front(), "curl");
        EXPECT_EQ(after("--proto"), "=https");
        EXPECT_EQ(after("--connect-timeout"), c.connect) << c.max_seconds;
        EXPECT_EQ(after("--max-time"), c.total) << c.max_seconds;
        EXPECT_EQ(after("-o"), "d.part");
        EXPECT_NE(std::find(args.begin(), args.end(), "--globoff"), args.end());
        ASSERT_GE(args.size(), 2u);
        EXPECT_EQ(args[args.size() - 2], "--");
        EXPECT_EQ(args.back(), "--output=/etc/x");
    }
}

// The player's settings file is skipped (-q, which curl takes only first),
// and the HTTP status is reported on standard output. No size of curl's own
// refuses a long reply: the file's limit cuts it, keeping its start.
TEST(CurlArguments, NoSettingsFileStatusReported) {
    std::vector<std::string> args = curl_arguments("curl", "https://h", "d.part", 10);
    ASSERT_GE(args.size(), 2u);
    EXPECT_EQ(args[1], "-q");
    auto after = [&](const char* opt) {
        auto it = std::find(args.begin(), args.end(), opt);
        return it == args.end() || it + 1 == args.end() ? std::string() : *(it + 1);
    };
    EXPECT_EQ(std::find(args.begin(), args.end(), "--max-filesize"), args.end());
    EXPECT_EQ(after("-w"), "%{http_code}");
}

// Only a report of a 2xx status is a good reply: a redirect, an error, no
// reply at all ("000") and anything that is not exactly three digits is not.
TEST(CurlArguments, OnlyTwoHundredsSucceed) {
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

// What a curl run leaves to keep: a 2xx reply with a body, whole, or cut at
// the limit (curl's write error with exactly the limit written); never a
// reply cut anywhere else, a failed one, or an empty one.
TEST(CurlArguments, KeptWholeOrCutAtTheLimit) {
    const struct {
        const char* what;
        int status;
        const char* report;
        long long size;
        bool kept;
    } cases[] = {
        {"whole", 0, "200", 2, true},
        {"whole, as long as the limit", 0, "200", 4096, true},
        {"cut at the limit", curl_write_error, "200", 4096, true},
        {"write error short of the limit (a full disk)", curl_write_error, "200", 4000, false},
        {"empty", 0, "200", 0, false},
        {"over the limit", 0, "200", 4097, false},
        {"redirect cut at the limit", curl_write_error, "302", 4096, false},
        {"redirect", 0, "302", 2, false},
        {"timed out", 28, "200", 2, false},
        {"partial file", 18, "200", 2, false},
        {"killed", -1, "", 2, false},
        {"no file", 0, "200", -1, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(curl_fetch_kept(c.status, c.report, c.size, 4096), c.kept) << c.what;
    }
}

#ifdef _WIN32
// Windows' own parser splits the command line back into the same arguments.
TEST(CommandLine, WindowsSplitsItBack) {
    const std::vector<std::string> args = {"curl.exe",     "",       "a b",           "say \"hi\"",
                                           "C:\\my dir\\", "a\\\"b", "\\\\server\\x", "新闻 1",
                                           "x\"",          "\\"};
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(widen(command_line(args)).c_str(), &argc);
    ASSERT_NE(argv, nullptr);
    std::vector<std::string> back;
    for (int i = 0; i < argc; ++i) back.push_back(narrow(argv[i]));
    LocalFree(argv);
    EXPECT_EQ(back, args);
}
#endif

}  // namespace
}  // namespace mzq
