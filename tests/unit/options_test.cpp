// The command line and the news host setting.
#include "app/options.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "save/news.h"

namespace mzq {
namespace {

#ifdef _WIN32
// Stands in for POSIX setenv on Windows; the overwrite flag is ignored, so the variable is always
// replaced.
int setenv(const char* name, const char* value, int) {
    return _putenv_s(name, value);
}
// On Windows, _putenv_s with an empty value removes the variable, which matches unsetenv.
int unsetenv(const char* name) {
    return _putenv_s(name, "");
}
#endif

// Every option form sets its field; a bad command line is an error.
TEST(Options, Table) {
    // Each row gives the arguments and the fields they should set; when error is true, only the
    // error string is checked.
    const struct {
        std::vector<std::string> args;
        std::string dir, news_host;
        bool instant, help, version, error;
    } cases[] = {
        {{}, "", "", false, false, false, false},
        {{"-C", "run"}, "run", "", false, false, false, false},
        {{"-Crun"}, "run", "", false, false, false, false},
        {{"--instant"}, "", "", true, false, false, false},
        {{"--news-host", "https://a.example"}, "", "https://a.example", false, false, false, false},
        {{"--news-host=https://b.example"}, "", "https://b.example", false, false, false, false},
        {{"-h"}, "", "", false, true, false, false},
        {{"--help"}, "", "", false, true, false, false},
        {{"-V"}, "", "", false, false, true, false},
        {{"--version"}, "", "", false, false, true, false},
        {{"-C", "d", "--instant", "--news-host", "https://c"},
         "d",
         "https://c",
         true,
         false,
         false,
         false},
        {{"-C"}, "", "", false, false, false, true},
        {{"--news-host"}, "", "", false, false, false, true},
        {{"-x"}, "", "", false, false, false, true},
        {{"--bogus"}, "", "", false, false, false, true},
        {{"file.txt"}, "", "", false, false, false, true},
        {{"--instant", "-q", "-V"}, "", "", true, false, false, true},
    };
    // The arguments are joined with a trailing space for the trace, so {"-C", "run"} shows up as
    // "-C run ".
    for (const auto& c : cases) {
        std::string line;
        for (const auto& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        options o = parse_options(c.args);
        EXPECT_EQ(o.error.empty(), !c.error) << o.error;
        // A failed parse leaves its other fields unchecked, so the last row's instant flag is
        // never compared.
        if (c.error) continue;
        EXPECT_EQ(o.dir, c.dir);
        EXPECT_EQ(o.news_host, c.news_host);
        EXPECT_EQ(o.instant, c.instant);
        EXPECT_EQ(o.help, c.help);
        EXPECT_EQ(o.version, c.version);
    }
}

// The error of a bad option names it, so that the usage line makes sense.
TEST(Options, ErrorNamesTheOption) {
    // The error text has to contain the rejected option itself, not just a generic message.
    EXPECT_NE(parse_options({"--bogus"}).error.find("--bogus"), std::string::npos);
    EXPECT_NE(usage_text().find("--news-host URL"), std::string::npos);
}

// Keeps MZQ_NEWS_HOST and the --news-host setting as they were.
class NewsHost : public ::testing::Test {
  protected:
    // saved_ stays empty when the variable is unset, so TearDown can tell "unset" apart from "set
    // to empty".
    void SetUp() override {
        if (const char* v = std::getenv("MZQ_NEWS_HOST")) saved_ = v;
    }
    // Clears the option first, so the next test starts from the environment or the default.
    void TearDown() override {
        set_news_host("");
        if (saved_) {
            setenv("MZQ_NEWS_HOST", saved_->c_str(), 1);
        } else {
            unsetenv("MZQ_NEWS_HOST");
        }
    }

  private:
    std::optional<std::string> saved_;
};

// --news-host wins over MZQ_NEWS_HOST, which wins over the build default.
TEST_F(NewsHost, CommandLineThenEnvironmentThenDefault) {
    // Both sources are cleared, so only the build default is left.
    unsetenv("MZQ_NEWS_HOST");
    set_news_host("");
    EXPECT_EQ(news_host(), MZQ_NEWS_HOST_DEFAULT);
    // An empty value counts as no setting, so the default still applies.
    setenv("MZQ_NEWS_HOST", "", 1);
    EXPECT_EQ(news_host(), MZQ_NEWS_HOST_DEFAULT) << "an empty variable is no setting";
    setenv("MZQ_NEWS_HOST", "https://env.example", 1);
    EXPECT_EQ(news_host(), "https://env.example");
    // A non-empty option takes priority over the variable set two lines earlier.
    set_news_host("https://option.example");
    EXPECT_EQ(news_host(), "https://option.example");
}

}  // namespace
}  // namespace mzq
