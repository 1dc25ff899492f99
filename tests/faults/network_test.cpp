// The news fetch through the real binary when the network misbehaves: a host
// that does not resolve, and a local HTTPS server (openssl s_server -WWW with
// a certificate made here, trusted through CURL_CA_BUNDLE) that sends an empty,
// a ten-megabyte or a binary reply. The game goes on without a news line each
// time. A host setting full of shell syntax runs nothing but curl. These tests
// need curl and openssl on PATH and fail without them.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <random>

#include "fault_test.h"
#include "support/https_server.h"

namespace mzq::faults {
namespace {

// A fetch may take up to its own bound (ten seconds); the guard is above it.
constexpr std::chrono::seconds fetch_guard{30};

// A news host on this machine: a certificate made in folder, and the
// folder's www/ served over HTTPS.
class https_server {
  public:
    explicit https_server(const fs::path& folder) : cert_(folder / "cert.pem") {
        const fs::path key = folder / "key.pem";
        fs::create_directories(folder / "www");
        if (test_support::make_certificate(cert_, key)) {
            server_ = std::make_unique<test_support::https_server>(folder / "www", cert_, key);
        }
    }

    bool up() const { return server_ && server_->port() > 0; }
    // A news host whose /mzq/data.txt is the folder's www/<name>/mzq/data.txt.
    std::string host(const std::string& name) const { return server_->url() + "/" + name; }
    const fs::path& certificate() const { return cert_; }

  private:
    fs::path cert_;
    std::unique_ptr<test_support::https_server> server_;
};

class NewsFaults : public fault_test {
  protected:
    // Logs in with consent to the network, then opens the achievements from
    // the menu, so that a run that shows them went on after the fetch.
    outcome fetch(std::vector<std::string> extra,
                  std::vector<std::pair<std::string, std::string>> env = {}) {
        return play(code_for(1) + " 1\n9", std::move(extra), std::move(env), fetch_guard);
    }
    // Puts the reply of the news host named name in the server's folder.
    void serve(const std::string& name, const std::string& body) {
        fs::path folder = dir() / "server" / "www" / name / "mzq";
        fs::create_directories(folder);
        write_file(folder / "data.txt", body);
    }
};

// The game went on to the menu and past it, with no news line.
void expect_no_news(const outcome& o) {
    EXPECT_TRUE(o.exited_with(0)) << account(o);
    EXPECT_NE(o.out.find(menu_text), std::string::npos) << account(o);
    EXPECT_EQ(o.out.find(news_text), std::string::npos) << account(o);
    EXPECT_NE(o.out.find("成就列表(2)"), std::string::npos) << account(o);
}

// Replies that arrive whole but are no news: empty, ten megabytes on one line
// behind a "1", and binary bytes behind "1" and a NUL. Each replaces an old
// news file that said "1". The plain "1" reply shows that the server works.
TEST_F(NewsFaults, RepliesThatAreNoNews) {
    fs::create_directories(dir() / "server");
    https_server server(dir() / "server");
    ASSERT_TRUE(server.up()) << "openssl s_server did not start";
    std::mt19937 gen(11);
    std::string binary = std::string("1") + '\0';
    for (int i = 0; i < 4096; ++i) binary += static_cast<char>(gen() & 0xff);
    const struct {
        const char* name;
        std::string body;
        bool news;
    } cases[] = {
        {"news", "1\n", true},
        {"empty", "", false},
        {"huge", "1" + std::string(10 << 20, 'x') + "\n1\n", false},
        {"binary", binary, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        serve(c.name, c.body);
        write_file(dir() / "data.txt", "1\n");
        outcome o = fetch({"--news-host", server.host(c.name)},
                          {{"CURL_CA_BUNDLE", server.certificate().string()}});
        if (c.news) {
            EXPECT_TRUE(o.exited_with(0)) << account(o);
            EXPECT_NE(o.out.find(news_text), std::string::npos) << account(o);
        } else {
            expect_no_news(o);
        }
        EXPECT_EQ(read_file(dir() / "data.txt"), c.body) << "the reply is the new news file";
    }
}

// A game started with SIGCHLD ignored (a launcher may leave it so) still
// learns how curl ended, and shows the news it fetched.
TEST_F(NewsFaults, InheritedIgnoredChildSignal) {
    fs::create_directories(dir() / "server");
    https_server server(dir() / "server");
    ASSERT_TRUE(server.up()) << "openssl s_server did not start";
    serve("news", "1\n");
    outcome o = play(code_for(1) + " 1\n9", {"--news-host", server.host("news")},
                     {{"CURL_CA_BUNDLE", server.certificate().string()}}, fetch_guard, {SIGCHLD});
    EXPECT_TRUE(o.exited_with(0)) << account(o);
    EXPECT_NE(o.out.find(news_text), std::string::npos) << account(o);
}

// A host name that cannot resolve: no news, and the old news file stays.
TEST_F(NewsFaults, HostThatDoesNotResolve) {
    write_file(dir() / "data.txt", "1\n");
    outcome o = fetch({"--news-host", "https://nonexistent.invalid"});
    expect_no_news(o);
    EXPECT_EQ(read_file(dir() / "data.txt"), "1\n");
}

// A host setting full of shell syntax, from the command line or the
// environment, reaches curl as one argument: no command in it ever runs.
TEST_F(NewsFaults, ShellSyntaxInTheHostRunsNothing) {
    const fs::path m = dir() / "marker";
    const std::string hosts[] = {
        "https://x.invalid/$(touch " + m.string() + "1)",
        "https://x.invalid/`touch " + m.string() + "2`",
        "https://x.invalid/;touch " + m.string() + "3",
        "https://x.invalid/ | touch " + m.string() + "4 ; touch " + m.string() + "5 &",
        "https://x.invalid/\ntouch " + m.string() + "6",
        "https://x.invalid/$(touch MARKER);touch MARKER2",
        "$(touch " + m.string() + "7)",
        "; touch " + m.string() + "8",
    };
    for (const auto& host : hosts) {
        SCOPED_TRACE(host);
        expect_no_news(fetch({"--news-host", host}));
        expect_no_news(fetch({}, {{"MZQ_NEWS_HOST", host}}));
        for (const auto& entry : fs::directory_iterator(dir())) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name.find("marker") == std::string::npos &&
                        name.find("MARKER") == std::string::npos)
                << "a shell ran: " << name;
        }
    }
}

}  // namespace
}  // namespace mzq::faults
