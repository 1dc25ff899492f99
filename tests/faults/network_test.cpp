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

#include <random>

#include "fault_test.h"

namespace mzq::faults {
namespace {

// A fetch may take up to its own bound (ten seconds); the guard is above it.
constexpr std::chrono::seconds fetch_guard{30};

// Runs a program with its output on /dev/null; its exit status, or -1.
int run_quietly(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_RDWR);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// openssl s_server -WWW serving a folder on a free port of 127.0.0.1, with a
// self-signed certificate for that address made at start.
class https_server {
  public:
    explicit https_server(const fs::path& folder) : cert_(folder / "cert.pem") {
        const fs::path key = folder / "key.pem";
        if (run_quietly({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                         "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2", "-subj",
                         "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                         key.string(), "-out", cert_.string()}) != 0) {
            return;
        }
        int log[2];
        if (pipe(log) != 0) return;
        const std::string docroot = (folder / "www").string();
        fs::create_directories(docroot);
        pid_ = fork();
        if (pid_ == 0) {
            int null = open("/dev/null", O_RDWR);
            dup2(null, STDIN_FILENO);
            dup2(log[1], STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            if (chdir(docroot.c_str()) == 0) {
                execlp("openssl", "openssl", "s_server", "-WWW", "-accept", "127.0.0.1:0", "-cert",
                       cert_.c_str(), "-key", key.c_str(), static_cast<char*>(nullptr));
            }
            _exit(127);
        }
        close(log[1]);
        log_ = log[0];  // kept open: the server may log more
        fcntl(log_, F_SETFD, FD_CLOEXEC);
        port_ = wait_for_port();
    }
    ~https_server() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (log_ >= 0) close(log_);
    }
    https_server(const https_server&) = delete;
    https_server& operator=(const https_server&) = delete;

    bool up() const { return port_ > 0; }
    // A news host whose /mzq/data.txt is the folder's www/<name>/mzq/data.txt.
    std::string host(const std::string& name) const {
        return "https://127.0.0.1:" + std::to_string(port_) + "/" + name;
    }
    const fs::path& certificate() const { return cert_; }

  private:
    // The server prints "ACCEPT 127.0.0.1:PORT" once it listens.
    int wait_for_port() {
        std::string text;
        auto deadline = clock::now() + std::chrono::seconds(10);
        while (clock::now() < deadline) {
            pollfd p{log_, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            char buf[256];
            ssize_t n = ::read(log_, buf, sizeof buf);
            if (n <= 0) return 0;
            text.append(buf, static_cast<std::size_t>(n));
            auto at = text.find("ACCEPT 127.0.0.1:");
            if (at != std::string::npos && text.find('\n', at) != std::string::npos) {
                return std::atoi(text.c_str() + at + 17);
            }
        }
        return 0;
    }

    fs::path cert_;
    pid_t pid_ = -1;
    int log_ = -1;
    int port_ = 0;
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
