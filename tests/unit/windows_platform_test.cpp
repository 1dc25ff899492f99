// The news download of the Windows build: curl.exe (a stand-in built beside
// the tests) started without a shell, its result kept only on success.
#ifdef _WIN32
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "unit/fixture.h"

namespace mzq {
namespace {

namespace fs = std::filesystem;

// A temporary working folder with the stand-in curl.exe first on PATH.
class WindowsDownload : public test::game_test {
  protected:
    void SetUp() override {
        game_test::SetUp();
        wchar_t self[MAX_PATH];
        DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
        std::wstring dir = fs::path(std::wstring(self, n)).parent_path().wstring();
        old_path_.resize(32767);
        old_path_.resize(GetEnvironmentVariableW(L"PATH", old_path_.data(), 32767));
        SetEnvironmentVariableW(L"PATH", (dir + L";" + old_path_).c_str());
    }
    void TearDown() override {
        SetEnvironmentVariableW(L"PATH", old_path_.c_str());
        // wine lets go of a finished child's working folder a moment after
        // the child is reported finished; until then the folder cannot go.
        fs::current_path(dir().parent_path());
        std::error_code ec;
        for (int i = 0; i < 100 && fs::remove_all(dir(), ec) == static_cast<std::uintmax_t>(-1);
             ++i) {
            Sleep(50);
        }
        game_test::TearDown();
    }
    // The names in the working folder.
    std::set<std::string> files() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir()))
            names.insert(e.path().filename().string());
        return names;
    }

  private:
    std::wstring old_path_;
};

// A fetch that succeeds replaces the old file through a new file beside it;
// curl got its arguments intact and writes into the game's pipe, and the
// player's curl settings file is skipped.
TEST_F(WindowsDownload, SuccessReplacesFileWithArgumentsIntact) {
    std::ofstream("news data.txt") << "old";
    ASSERT_TRUE(download("https://news.example/mzq/ok", "news data.txt", 7, 4096));
    std::vector<std::string> args;
    std::istringstream lines(read_file(dir() / "news data.txt"));
    for (std::string line; std::getline(lines, line);) args.push_back(line);
    const std::vector<std::string> expected = {"-q",
                                               "-s",
                                               "-f",
                                               "--globoff",
                                               "--proto",
                                               "=https",
                                               "--connect-timeout",
                                               "5",
                                               "--max-time",
                                               "7",
                                               "-w",
                                               "%{http_code}",
                                               "-o",
                                               "(the game's pipe)",
                                               "--",
                                               "https://news.example/mzq/ok"};
    ASSERT_EQ(args.size(), expected.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (expected[i] == "(the game's pipe)") {
            EXPECT_EQ(args[i].rfind("\\\\.\\pipe\\mzq-news-", 0), 0u) << args[i];
        } else {
            EXPECT_EQ(args[i], expected[i]) << "argument " << i;
        }
    }
    EXPECT_EQ(files(), std::set<std::string>{"news data.txt"});
}

// Every fetch that is no good reply leaves the old file as it was and
// nothing beside it: curl's error status, an empty reply, a redirect (which
// curl -f takes as success), and a curl that never ends, stopped once the
// bound has passed.
TEST_F(WindowsDownload, FailuresKeepTheOldFile) {
    for (const char* what : {"fail", "empty", "redirect", "hang"}) {
        SCOPED_TRACE(what);
        std::ofstream("data.txt") << "old";
        EXPECT_FALSE(download(std::string("https://news.example/mzq/") + what, "data.txt",
                              std::string(what) == "hang" ? 1 : 5, 4096));
        EXPECT_EQ(read_file(dir() / "data.txt"), "old");
        EXPECT_EQ(files(), std::set<std::string>{"data.txt"});
    }
}

// A reply longer than the limit keeps its start: the file holds the first
// 4096 bytes, with the first line whole. A curl that ends but leaves a
// process behind that holds its output open does not hold the fetch: it
// ends within its bound (5 s here; the process would hold it for 25 s) with
// the news curl brought.
TEST_F(WindowsDownload, LongReplyKeepsItsStartAndLeftoversDoNotHold) {
    const struct {
        const char* what;
        std::string kept;
    } cases[] = {
        {"big", "1\n" + std::string(4094, 'x')},
        {"child", "1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream("data.txt") << "old";
        const ULONGLONG start = GetTickCount64();
        EXPECT_TRUE(
            download(std::string("https://news.example/mzq/") + c.what, "data.txt", 5, 4096));
        EXPECT_LT(GetTickCount64() - start, 15000u) << "the fetch waited for what curl left";
        EXPECT_TRUE(read_file(dir() / "data.txt") == c.kept);
        EXPECT_EQ(files(), std::set<std::string>{"data.txt"});
    }
}

// A temporary file that a killed game left beside the save or the news file
// is removed by the next save or fetch; one that a live writer holds open,
// and a name that is no temporary one, stay.
TEST_F(WindowsDownload, StaleTemporaryFilesGoLiveOnesStay) {
    const struct {
        const char* what;
        const char* file;
        bool (*write)(const char* file);
    } cases[] = {
        {"save", "userdata.txt", [](const char* file) { return replace_file(file, "Kc1n"); }},
        {"fetch", "data.txt",
         [](const char* file) {
             return download("https://news.example/mzq/empty", file, 5, 4096);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string stale = c.file + std::string(".Ab12Cd"),
                          live = c.file + std::string(".Xy34Zw"),
                          other = c.file + std::string(".tmp");
        for (const std::string& name : {stale, live, other}) std::ofstream(name) << "x";
        HANDLE writer = CreateFileW(fs::path(live).wstring().c_str(), GENERIC_WRITE,
                                    FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(writer, INVALID_HANDLE_VALUE);
        c.write(c.file);
        CloseHandle(writer);
        std::set<std::string> left = files();
        left.erase(c.file);
        EXPECT_EQ(left, (std::set<std::string>{live, other}));
        for (const std::string& name : files()) fs::remove(name);
    }
}

// A save replaces the file whole, through a new file that does not stay.
TEST_F(WindowsDownload, ReplaceFileLeavesOnlyTheFile) {
    std::ofstream("userdata.txt") << "old code";
    ASSERT_TRUE(replace_file("userdata.txt", "Kc1n"));
    EXPECT_EQ(read_file(dir() / "userdata.txt"), "Kc1n");
    EXPECT_EQ(files(), std::set<std::string>{"userdata.txt"});
    fs::create_directories("folder");
    EXPECT_FALSE(replace_file("folder", "Kc1n"));
    EXPECT_EQ(files(), (std::set<std::string>{"folder", "userdata.txt"}));
}

}  // namespace
}  // namespace mzq
#endif
