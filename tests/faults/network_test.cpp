// The news fetch through the real binary when the network misbehaves: a host
// that does not resolve, a host that never answers while the game is ended by
// a signal, and a local HTTPS server (openssl s_server with a certificate made
// here, trusted through CURL_CA_BUNDLE) that sends an empty, a long, a
// ten-megabyte or a binary reply, or a reply whose status is no success. The
// game goes on each time; a failed fetch keeps the old news file. A host setting
// full of shell syntax runs nothing but curl. These tests need curl and
// openssl on PATH and fail without them.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <random>
#include <sstream>

#include "fault_test.h"
#include "processes.h"
#include "support/https_server.h"

namespace mzq::faults {
namespace {

// A fetch may take up to its own bound (ten seconds); the guard is above it.
constexpr std::chrono::seconds fetch_guard{30};

// A case's name as a path segment of a URL: blanks become dashes (curl
// refuses an address with a blank in it).
std::string segment(std::string name) {
    std::replace(name.begin(), name.end(), ' ', '-');
    return name;
}

// A news host on this machine: a certificate made in folder, and the
// folder's www/ served over HTTPS.
class https_server {
  public:
    // raw_replies: each file served is the whole reply, status line included.
    explicit https_server(const fs::path& folder, bool raw_replies = false)
        : cert_(folder / "cert.pem") {
        const fs::path key = folder / "key.pem";
        fs::create_directories(folder / "www");
        if (test_support::make_certificate(cert_, key)) {
            server_ = std::make_unique<test_support::https_server>(folder / "www", cert_, key,
                                                                   raw_replies);
        }
    }

    bool up() const { return server_ && server_->port() > 0; }
    // A news host whose /mzq/data.txt is the folder's www/<name>/mzq/data.txt.
    std::string host(const std::string& name) const { return server_->url() + "/" + segment(name); }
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
        fs::path folder = dir() / "server" / "www" / segment(name) / "mzq";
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

// The files a fetch left beside data.txt, one name a line.
std::string leftovers(const fs::path& folder) {
    std::string names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("data.txt.", 0) == 0) names += name + "\n";
    }
    return names;
}

// Replies from a host that holds more than a news file: only the start of a
// long reply is taken (the first news_max_bytes, 4 KB), and its first line
// counts. "1" and a line end before 200 KB is news; ten megabytes on one line
// behind a "1" (sent with no length ahead, so that only the limit on what
// curl may write stops it) is no news, and data.txt keeps its start; binary
// bytes behind "1" and a NUL are taken as they come. An empty reply is no
// news file: the old news file that said "1" stays.
TEST_F(NewsFaults, LongRepliesKeepTheirStart) {
    fs::create_directories(dir() / "server");
    https_server server(dir() / "server");
    ASSERT_TRUE(server.up()) << "openssl s_server did not start";
    std::mt19937 gen(11);
    std::string binary = std::string("1") + '\0';
    for (int i = 0; i < 4000; ++i) binary += static_cast<char>(gen() & 0xff);
    const std::string long_news = "1\n" + std::string(200 << 10, 'x');
    const std::string huge = "1" + std::string(10 << 20, 'x') + "\n1\n";
    const std::size_t kept = 4096;
    const struct {
        const char* name;
        std::string body;
        bool news;
        std::string data;  // what data.txt holds afterwards
    } cases[] = {
        {"news", "1\n", true, "1\n"},
        {"news and 200 KB more", long_news, true, long_news.substr(0, kept)},
        {"empty", "", false, "1\n"},
        {"huge first line", huge, false, huge.substr(0, kept)},
        {"binary", binary, false, binary},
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
        const std::string data = read_file(dir() / "data.txt");
        EXPECT_TRUE(data == c.data)
            << "data.txt holds " << data.size() << " bytes, starting " << data.substr(0, 16);
        EXPECT_EQ(leftovers(dir()), "");
    }
}

// Only a 2xx reply with a body is news: a redirect (even one whose body says
// "1"), a reply with no body, an error, and a reply cut short of the length
// it announced are not, and the old news file stays. A reply that announces
// more than the limit and sends it keeps its start. The plain 200 with "1"
// shows that the server sends what it is given.
TEST_F(NewsFaults, OnlySuccessWithABodyIsNews) {
    fs::create_directories(dir() / "server");
    https_server server(dir() / "server", true);
    ASSERT_TRUE(server.up()) << "openssl s_server did not start";
    const struct {
        const char* name;
        std::string reply;
        bool news;
    } cases[] = {
        {"redirect", "HTTP/1.0 302 Found\r\nLocation: https://127.0.0.1:1/\r\n\r\n", false},
        {"redirect with 1", "HTTP/1.0 302 Found\r\nLocation: https://127.0.0.1:1/\r\n\r\n1\n",
         false},
        {"moved with 1", "HTTP/1.0 301 Moved Permanently\r\nLocation: /x\r\n\r\n1\n", false},
        {"no content", "HTTP/1.0 204 No Content\r\n\r\n", false},
        {"empty 200", "HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n", false},
        {"not found with 1", "HTTP/1.0 404 Not Found\r\n\r\n1\n", false},
        {"announced 100 MB, sent 2 bytes",
         "HTTP/1.0 200 OK\r\nContent-Length: 104857600\r\n\r\n1\n", false},
        {"announced and sent 8000 bytes",
         "HTTP/1.0 200 OK\r\nContent-Length: 8000\r\n\r\n1\n" + std::string(7998, 'x'), true},
        {"news", "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n1\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        serve(c.name, c.reply);
        write_file(dir() / "data.txt", "old\n");
        outcome o = fetch({"--news-host", server.host(c.name)},
                          {{"CURL_CA_BUNDLE", server.certificate().string()}});
        if (c.news) {
            EXPECT_TRUE(o.exited_with(0)) << account(o);
            EXPECT_NE(o.out.find(news_text), std::string::npos) << account(o);
            const std::string body = c.reply.substr(c.reply.find("\r\n\r\n") + 4);
            EXPECT_TRUE(read_file(dir() / "data.txt") == body.substr(0, 4096));
        } else {
            expect_no_news(o);
            EXPECT_EQ(read_file(dir() / "data.txt"), "old\n");
        }
        EXPECT_EQ(leftovers(dir()), "");
    }
}

// SIGTERM, SIGHUP or SIGINT while curl waits for a host that never answers:
// the game ends by that signal, and curl has ended with it (killed and reaped,
// not left to run out its ten seconds), its file removed, the old news kept.
TEST_F(NewsFaults, SignalDuringTheFetchEndsCurlToo) {
    silent_host host;
    ASSERT_TRUE(host.up());
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(sig));
        write_file(dir() / "data.txt", "1\n");
        launch how;
        how.args = {"--instant", "--news-host", host.url()};
        how.dir = dir();
        game_process game(how);
        game.send(code_for(1) + " 1\n9");
        game.close_input();
        auto deadline = clock::now() + hang_guard;
        ASSERT_TRUE(game.run_until_shown("正在获取游戏动态", deadline)) << account(game.result());
        std::vector<pid_t> curl;
        while ((curl = children_of(game.pid())).empty() && clock::now() < deadline) {
            game.run_until(clock::now() + std::chrono::milliseconds(5));
        }
        ASSERT_EQ(curl.size(), 1u) << "curl did not start";
        game.kill(sig);
        ASSERT_TRUE(game.run_until(clock::now() + hang_guard)) << "the game did not end";
        EXPECT_EQ(game.result().signal, sig) << account(game.result());
        EXPECT_TRUE(::kill(curl[0], 0) == -1 && errno == ESRCH) << "curl outlived the game";
        EXPECT_EQ(leftovers(dir()), "");
        EXPECT_EQ(read_file(dir() / "data.txt"), "1\n");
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
