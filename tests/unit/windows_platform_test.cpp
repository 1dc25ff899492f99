// The news download of the Windows build: curl.exe (a stand-in built beside
// the tests) started without a shell, its result kept only on success.
#ifdef _WIN32
#include <windows.h>

#include <filesystem>
#include <set>
#include <string>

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

// A fetch that succeeds replaces the old file; curl got its arguments intact,
// a file name with a blank included.
TEST_F(WindowsDownload, SuccessReplacesFileWithArgumentsIntact) {
    std::ofstream("news data.txt") << "old";
    ASSERT_TRUE(download("https://news.example/mzq/ok", "news data.txt", 7));
    EXPECT_EQ(read_file(dir() / "news data.txt"),
              "-s\n-f\n--globoff\n--proto\n=https\n--connect-timeout\n5\n--max-time\n7\n-o\n"
              "news data.txt\n--\nhttps://news.example/mzq/ok\n");
    EXPECT_EQ(files(), std::set<std::string>{"news data.txt"});
}

// curl's error status is a failure: neither the old file nor a partial one
// is left.
TEST_F(WindowsDownload, FailureLeavesNoFile) {
    std::ofstream("data.txt") << "old";
    EXPECT_FALSE(download("https://news.example/mzq/fail", "data.txt", 5));
    EXPECT_TRUE(files().empty());
}

// Success with an empty reply, for which some curl versions create no file,
// leaves an empty file.
TEST_F(WindowsDownload, EmptyReplyIsAnEmptyFile) {
    std::ofstream("data.txt") << "old";
    EXPECT_TRUE(download("https://news.example/mzq/nofile", "data.txt", 5));
    EXPECT_EQ(read_file(dir() / "data.txt"), "");
}

// A curl that never ends is stopped once the bound has passed.
TEST_F(WindowsDownload, HangingFetchIsStopped) {
    EXPECT_FALSE(download("https://news.example/mzq/hang", "data.txt", 1));
    EXPECT_TRUE(files().empty());
}

}  // namespace
}  // namespace mzq
#endif
