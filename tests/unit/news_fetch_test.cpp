// The news fetch against a local HTTPS server (openssl s_server with a
// certificate made here) and against the ways a fetch fails. These tests need
// curl and openssl on PATH and fail without them. POSIX only: the Windows
// build tests its download in windows_platform_test.cpp.
#ifndef _WIN32
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/menu.h"
#include "fixture.h"
#include "save/login.h"
#include "save/news.h"
#include "screen_check.h"
#include "shell/state.h"
#include "support/https_server.h"

extern char** environ;

namespace mzq::test {
namespace {

namespace fs = std::filesystem;

const char* const fetching = "正在获取游戏动态......";

// The full path of a program on PATH, or "" if there is none.
std::string on_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

using test_support::https_server;

// A self-signed certificate for 127.0.0.1 and its key.
void make_certificate(const fs::path& cert, const fs::path& key) {
    ASSERT_TRUE(test_support::make_certificate(cert, key));
}

// A socket of 127.0.0.1 bound to a free port, listening or not.
class local_socket {
  public:
    explicit local_socket(bool listening) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (bind(fd_, reinterpret_cast<sockaddr*>(&addr), len) != 0) return;
        if (listening && listen(fd_, 8) != 0) return;
        if (getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return;
        port_ = ntohs(addr.sin_port);
    }
    ~local_socket() { close(); }
    local_socket(const local_socket&) = delete;
    local_socket& operator=(const local_socket&) = delete;

    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    std::string url() const { return "https://127.0.0.1:" + std::to_string(port_); }

  private:
    int fd_ = -1;
    int port_ = 0;
};

// A scripted console that keeps the screen at every flush: the fetch line
// must be shown before the fetch starts waiting.
class flush_log : public scripted_backend {
  public:
    using scripted_backend::scripted_backend;
    void flush() override { flushed.push_back(current()); }
    std::vector<screen> flushed;
};

// Sets environment variables for one test and puts them back after it.
class env_guard {
  public:
    void set(const std::string& name, const std::optional<std::string>& value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) {
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }
    ~env_guard() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }

  private:
    std::map<std::string, std::optional<std::string>> saved_;
};

// A working folder with certificates, a docroot and the environment that
// points curl at the local server.
class NewsFetch : public game_test {
  protected:
    void SetUp() override {
        game_test::SetUp();
        ASSERT_NE(on_path("curl"), "") << "the news fetch needs curl";
        ASSERT_NE(on_path("openssl"), "") << "these tests need openssl";
        for (const char* proxy : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy",
                                  "ALL_PROXY", "MZQ_NEWS_HOST"}) {
            env_.set(proxy, std::nullopt);
        }
        fs::create_directories("tls");
        fs::create_directories("www/mzq");
        make_certificate(dir() / "tls/server.pem", dir() / "tls/server.key");
        make_certificate(dir() / "tls/stranger.pem", dir() / "tls/stranger.key");
        env_.set("CURL_CA_BUNDLE", (dir() / "tls/server.pem").string());
    }
    void TearDown() override {
        set_news_host("");
        game_test::TearDown();
    }

    // Puts a shell script in place of curl, first on PATH.
    void fake_curl(const std::string& script) {
        fs::create_directories("fakebin");
        std::ofstream(dir() / "fakebin/curl") << "#!/bin/sh\n" << script << "\n";
        fs::permissions(dir() / "fakebin/curl", fs::perms::owner_all);
        env_.set("PATH", (dir() / "fakebin").string() + ":/usr/bin:/bin");
    }

    std::unique_ptr<https_server> serve(const std::string& news) {
        std::ofstream(dir() / "www/mzq/data.txt", std::ios::binary) << news;
        auto server = std::make_unique<https_server>(dir() / "www", dir() / "tls/server.pem",
                                                     dir() / "tls/server.key");
        EXPECT_NE(server->port(), 0) << "openssl s_server did not start";
        return server;
    }

    // A fetch from host, with an older data.txt in place.
    std::string fetch_over_old_news(const std::string& host, int bound = news_max_seconds) {
        std::ofstream("data.txt", std::ios::binary) << "1\nold\n";
        set_news_host(host);
        script("");
        return fetch_news(bound);
    }
    // A failed fetch leaves the old news file as it was, no partial file, and
    // no message but the fetch line.
    void expect_nothing_changed(bool fetch_started = true) {
        EXPECT_EQ(read_file("data.txt"), "1\nold\n");
        EXPECT_EQ(leftovers(), "");
        EXPECT_EQ(con().current().text(), fetch_started ? fetching : "");
    }

    // Files that a fetch left beside data.txt, one name a line.
    static std::string leftovers() {
        std::string names;
        for (const auto& entry : fs::directory_iterator(".")) {
            std::string name = entry.path().filename().string();
            if (name.rfind("data.txt.", 0) == 0) names += name + "\n";
        }
        return names;
    }

    env_guard env_;
};

// Only the start of a news file is read: a first line longer than
// news_max_bytes is cut there, and a file that is no regular file reads as
// nothing.
TEST_F(NewsFetch, FirstLineReadsOnlyTheStart) {
    std::ofstream("data.txt", std::ios::binary) << std::string(1 << 20, '1') << "\n";
    EXPECT_EQ(first_line("data.txt"), std::string(news_max_bytes, '1'));
    fs::remove("data.txt");
    ASSERT_EQ(mkfifo("data.txt", 0600), 0);
    EXPECT_EQ(first_line("data.txt"), "");
}

// The first line of the news file becomes the news, without its line end;
// only exactly "1" shows the latest version on the menu. A reply longer than
// news_max_bytes keeps its start: data.txt holds its first news_max_bytes,
// whose first line counts. An empty reply is no news file and is not kept.
TEST_F(NewsFetch, FirstLineOfTheNewsFile) {
    auto server = serve("");
    ASSERT_NE(server->port(), 0);
    set_news_host(server->url());
    const std::string largest = "1\n" + std::string(news_max_bytes - 2, 'x');
    const std::string long_line(news_max_bytes + 10, '1');
    const struct {
        std::string body;
        std::string line;
        bool shown;
        bool kept;
    } cases[] = {
        {"1\n", "1", true, true},
        {"1", "1", true, true},
        {"1\r\nnext\r\n", "1", true, true},
        {"1 \n", "1 ", false, true},
        {"2\n", "2", false, true},
        {"\n1\n", "", false, true},
        {largest, "1", true, true},
        {"", "", false, false},
        {largest + "x", "1", true, true},
        {"1\n" + std::string(200 << 10, 'x'), "1", true, true},
        {"1\r\n" + std::string(3 << 20, 'x'), "1", true, true},
        {"2\n" + std::string(3 << 20, 'x'), "2", false, true},
        {long_line, long_line.substr(0, news_max_bytes), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body.substr(0, 12) + " (" + std::to_string(c.body.size()) + " bytes)");
        std::ofstream(dir() / "www/mzq/data.txt", std::ios::binary) << c.body;
        fs::remove("data.txt");
        script("");
        content = fetch_news();
        EXPECT_EQ(content, c.line);
        EXPECT_EQ(fs::exists("data.txt"), c.kept);
        if (c.kept) {
            EXPECT_EQ(read_file("data.txt"), c.body.substr(0, news_max_bytes));
        }
        EXPECT_EQ(leftovers(), "");
        draw_menu();
        EXPECT_EQ(con().current().contains("最新版本:v1.0+"), c.shown);
    }
}

// Answering 1 fetches the news, with a grey line shown while it runs, and
// the dialogue ends on a cleared screen.
TEST_F(NewsFetch, DialogueFetchesWithConsent) {
    auto server = serve("1\n");
    ASSERT_NE(server->port(), 0);
    set_news_host(server->url());
    flush_log log("Zc1n 1\n");
    set_backend(&log);
    EXPECT_EQ(read(log), 0);
    EXPECT_EQ(content, "1");
    EXPECT_EQ(log.current().text(), "");
    ASSERT_FALSE(log.flushed.empty());
    EXPECT_EQ(text_color(log.flushed.back(), fetching), 8);
    EXPECT_EQ(log.flushed.back().color(), 7);
    set_backend(&con());
}

// Answering 0 neither fetches nor reads an older news file.
TEST_F(NewsFetch, NoConsentNoNews) {
    auto server = serve("1\n");
    ASSERT_NE(server->port(), 0);
    set_news_host(server->url());
    std::ofstream("data.txt") << "1\n";
    script("Zc1n 0\n");
    EXPECT_EQ(read(con()), 0);
    EXPECT_EQ(content, "");
    EXPECT_EQ(read_file("data.txt"), "1\n");
    EXPECT_EQ(con().last_frame_with(fetching), nullptr);
}

// Nothing listens on the port: no news.
TEST_F(NewsFetch, NoServer) {
    local_socket closed(false);
    std::string url = closed.url();
    closed.close();
    EXPECT_EQ(fetch_over_old_news(url), "");
    expect_nothing_changed();
}

// A server that takes the connection and never answers: the fetch gives up
// within its bound.
TEST_F(NewsFetch, SilentServerTimesOut) {
    local_socket silent(true);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(fetch_over_old_news(silent.url(), 2), "");
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::seconds(4)) << "a 2 s bound";
    expect_nothing_changed();
}

// A certificate that no trusted authority signed: no news.
TEST_F(NewsFetch, UntrustedCertificate) {
    auto server = serve("1\n");
    ASSERT_NE(server->port(), 0);
    env_.set("CURL_CA_BUNDLE", (dir() / "tls/stranger.pem").string());
    EXPECT_EQ(fetch_over_old_news(server->url()), "");
    expect_nothing_changed();
}

// Whether process pid has ended: it is gone, or a zombie that nobody reaps
// (an orphan whose new parent does not wait).
bool ended(pid_t pid) {
    if (kill(pid, 0) != 0) return errno == ESRCH;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto paren = line.rfind(')');
    return paren != std::string::npos && paren + 2 < line.size() && line[paren + 2] == 'Z';
}

// A curl that misbehaves: one that hangs past its own --max-time, one that
// ignores SIGTERM and waits for a child, one that ends at once but leaves a
// child behind that holds its output open. Each fetch ends within its bound
// (1 s here), whatever curl and its children do; every process it started
// has ended by then; a curl that ended well with its reply written gives the
// news. The processes' ids come from the stand-ins, one a line.
TEST_F(NewsFetch, MisbehavingCurlEndsWithinTheBound) {
    const std::string pids = (dir() / "pids").string();
    const std::string find_output =
        "while [ $# -gt 0 ]; do [ \"$1\" = -o ] && out=$2; shift; done\n";
    const struct {
        const char* what;
        std::string script;
        const char* news;
    } cases[] = {
        {"hangs", "echo $$ >> " + pids + "\nexec sleep 60", ""},
        {"ignores SIGTERM, waits for a child",
         "trap '' TERM\nsleep 60 &\necho $$ $! >> " + pids + "\nwait", ""},
        {"ends, its child holds the output",
         find_output + "printf '1\\n' > \"$out\"\nsleep 25 &\necho $$ $! >> " + pids +
             "\nprintf 200\nexit 0",
         "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(pids);
        fake_curl(c.script);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(fetch_over_old_news("https://127.0.0.1:1", 1), c.news);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5))
            << "a 1 s bound";
        if (*c.news == '\0') expect_nothing_changed();
        EXPECT_EQ(leftovers(), "");
        std::istringstream started(read_file(pids));
        int count = 0;
        for (pid_t pid; started >> pid; ++count) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
            while (!ended(pid) && std::chrono::steady_clock::now() < deadline) usleep(10000);
            EXPECT_TRUE(ended(pid)) << "process " << pid << " outlived the fetch";
        }
        EXPECT_GT(count, 0) << "the stand-in did not run";
    }
}

// Without curl the fetch fails quietly.
TEST_F(NewsFetch, NoCurl) {
    fs::create_directories("empty");
    env_.set("PATH", (dir() / "empty").string());
    EXPECT_EQ(fetch_over_old_news("https://127.0.0.1:1"), "");
    expect_nothing_changed();
}

// curl gets one argument vector, not a shell line: only https:// hosts are
// fetched, the address reaches curl as one word, and the bound is passed on.
TEST_F(NewsFetch, CurlArgumentsAndHostCheck) {
    const fs::path args = dir() / "curl-args";
    fake_curl("printf '%s\\n' \"$@\" > '" + args.string() + "'\nexit 22");
    const struct {
        std::string host;
        bool fetched;
    } cases[] = {
        {"http://127.0.0.1:1", false}, {"ftp://127.0.0.1:1", false},
        {"file:///etc", false},        {"https://", false},
        {"news.example", false},       {"https://127.0.0.1:1", true},
        {"HTTPS://127.0.0.1:1", true}, {"https://h/$(touch pwned);`touch pwned` x", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        fs::remove(args);
        EXPECT_EQ(fetch_over_old_news(c.host, 3), "");
        expect_nothing_changed(c.fetched);
        ASSERT_EQ(fs::exists(args), c.fetched);
        if (!c.fetched) continue;
        std::vector<std::string> argv;
        std::istringstream lines(read_file(args));
        for (std::string a; std::getline(lines, a);) argv.push_back(a);
        ASSERT_GE(argv.size(), 2u);
        EXPECT_EQ(argv.back(), c.host + "/mzq/data.txt");
        auto has = [&](const std::string& a, const std::string& b) {
            for (std::size_t i = 0; i + 1 < argv.size(); ++i) {
                if (argv[i] == a && argv[i + 1] == b) return true;
            }
            return false;
        };
        EXPECT_EQ(argv.front(), "-q") << "the player's curl settings file is not read";
        EXPECT_TRUE(has("--proto", "=https"));
        EXPECT_TRUE(has("--max-time", "3"));
        EXPECT_TRUE(has("-w", "%{http_code}"));
        auto o = std::find(argv.begin(), argv.end(), "-o");
        ASSERT_NE(o, argv.end());
        ASSERT_NE(o + 1, argv.end());
        EXPECT_EQ(o[1].rfind("data.txt.", 0), 0u) << "a new file beside data.txt: " << o[1];
        EXPECT_EQ(o[1].size(), std::string("data.txt.").size() + 6) << o[1];
        EXPECT_NE(std::find(argv.begin(), argv.end(), "-f"), argv.end());
        EXPECT_NE(std::find(argv.begin(), argv.end(), "-s"), argv.end());
        EXPECT_FALSE(fs::exists("pwned"));
    }
    set_news_host("https://127.0.0.1:1");
    fetch_news();
    EXPECT_NE(read_file(args).find("--max-time\n10\n"), std::string::npos) << "the default bound";
}

}  // namespace
}  // namespace mzq::test
#endif
