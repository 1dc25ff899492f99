// The news fetch through the real binary when the network misbehaves: a host
// that does not resolve, a host that never answers while the game is ended by
// a signal, and a local HTTPS server (openssl s_server with a certificate made
// here, trusted through CURL_CA_BUNDLE) that sends an empty, a ten-megabyte or
// a binary reply, or a reply whose status is no success. The game goes on
// without a news line each time and keeps the old news file. A host setting
// full of shell syntax runs nothing but curl. These tests need curl and
// openssl on PATH and fail without them.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <random>
#include <sstream>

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

// The files a fetch left beside data.txt, one name a line.
std::string leftovers(const fs::path& folder) {
    std::string names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("data.txt.", 0) == 0) names += name + "\n";
    }
    return names;
}

// Replies that arrive but are no news: empty, ten megabytes on one line behind
// a "1" (far over the limit of a news file, and sent with no length ahead, so
// that only the limit on what curl may write stops it), and binary bytes
// behind "1" and a NUL. The binary reply is taken as the new news file; an
// empty or huge one is not, and the old news file that said "1" stays. The
// plain "1" reply shows that the server works.
TEST_F(NewsFaults, RepliesThatAreNoNews) {
    fs::create_directories(dir() / "server");
    https_server server(dir() / "server");
    ASSERT_TRUE(server.up()) << "openssl s_server did not start";
    std::mt19937 gen(11);
    std::string binary = std::string("1") + '\0';
    for (int i = 0; i < 4000; ++i) binary += static_cast<char>(gen() & 0xff);
    const struct {
        const char* name;
        std::string body;
        bool news;
        bool kept;
    } cases[] = {
        {"news", "1\n", true, true},
        {"empty", "", false, false},
        {"huge", "1" + std::string(10 << 20, 'x') + "\n1\n", false, false},
        {"binary", binary, false, true},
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
        EXPECT_EQ(read_file(dir() / "data.txt"), c.kept ? c.body : "1\n");
        EXPECT_EQ(leftovers(dir()), "");
    }
}

// Only a 2xx reply with a body is news: a redirect (even one whose body says
// "1"), a reply with no body, an error, and a reply whose announced length is
// far over the limit are not, and the old news file stays. The last reply,
// a plain 200 with "1", shows that the server sends what it is given.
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
        {"announced 100 MB", "HTTP/1.0 200 OK\r\nContent-Length: 104857600\r\n\r\n1\n", false},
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
            EXPECT_EQ(read_file(dir() / "data.txt"), "1\n");
        } else {
            expect_no_news(o);
            EXPECT_EQ(read_file(dir() / "data.txt"), "old\n");
        }
        EXPECT_EQ(leftovers(dir()), "");
    }
}

// A port of 127.0.0.1 that takes connections and never answers: a fetch
// from it waits until its bound.
class silent_host {
  public:
    silent_host() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (bind(fd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 || listen(fd_, 8) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
            return;
        }
        port_ = ntohs(addr.sin_port);
    }
    ~silent_host() { close(fd_); }
    silent_host(const silent_host&) = delete;
    silent_host& operator=(const silent_host&) = delete;
    std::string url() const { return "https://127.0.0.1:" + std::to_string(port_); }
    bool up() const { return port_ > 0; }

  private:
    int fd_ = -1;
    int port_ = 0;
};

// The children of a process, from /proc.
std::vector<pid_t> children_of(pid_t parent) {
    std::vector<pid_t> found;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::string stat = read_file(entry.path() / "stat");
        auto close_paren = stat.rfind(')');
        if (close_paren == std::string::npos) continue;
        std::istringstream rest(stat.substr(close_paren + 2));
        char state = 0;
        pid_t ppid = 0;
        rest >> state >> ppid;
        if (ppid == parent) found.push_back(std::stoi(name));
    }
    return found;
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
