// Windows command lines built from argument vectors.
#include "platform/download/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
