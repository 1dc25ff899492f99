// The files and streams a game finds around it: a notice that is no regular
// file or far too large, and standard streams that were closed before it
// started. Each is met at once, in little memory, and the game goes on.
#include <sys/stat.h>
#include <unistd.h>

#include "fault_test.h"

namespace mzq::faults {
namespace {

using Files = fault_test;

// The most memory a run may hold at once, in kilobytes: the game needs about
// 2 MB; reading a whole device or a huge notice took gigabytes.
constexpr long memory_bound_kb = 16 * 1024;

// Notices that are no regular file (a FIFO that no one writes, which would
// block an ordinary open; devices that never end) or a 256 MB file: the board
// opens at once (well within the hang guard) and in little memory, shows the
// notice as empty or, for the huge file, a red line that says it is too
// large, and returns to the menu on a key.
TEST_F(Files, NoticesThatAreNoNotice) {
    const std::string too_large = "公告文件./strings/notice1.mzq超过64KB,无法显示";
    const fs::path notice = dir() / "strings" / "notice1.mzq";
    const struct {
        const char* name;
        bool (*make)(const fs::path& notice);
        bool huge;
    } cases[] = {
        {"fifo", [](const fs::path& n) { return ::mkfifo(n.c_str(), 0600) == 0; }, false},
        {"/dev/zero",
         [](const fs::path& n) {
             fs::create_symlink("/dev/zero", n);
             return true;
         },
         false},
        {"/dev/urandom",
         [](const fs::path& n) {
             fs::create_symlink("/dev/urandom", n);
             return true;
         },
         false},
        {"256 MB",
         [](const fs::path& n) {
             write_file(n, "a sparse file of 256 MB\n");
             fs::resize_file(n, 256u << 20);
             return true;
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir() / "strings");
        fs::create_directories(dir() / "strings");
        ASSERT_TRUE(c.make(notice));
        outcome o = play(code_for(1) +
                         " 0\n\x1a"
                         "x9");
        EXPECT_TRUE(o.exited_with(0)) << account(o);
        EXPECT_NE(o.out.find("按任意键返回首页"), std::string::npos) << account(o);
        EXPECT_NE(o.out.find("成就列表(2)"), std::string::npos) << account(o);
        EXPECT_EQ(o.out.find(too_large) != std::string::npos, c.huge) << account(o);
        EXPECT_LT(o.peak_rss_kb, memory_bound_kb);
    }
}

// A game started with standard input, output or error closed (as "mzq <&-")
// gets them on /dev/null: no file it opens takes their place, so a save
// holds exactly its code and no screen text, and a closed input is the end
// of input, status 0.
TEST_F(Files, ClosedStandardStreams) {
    const struct {
        const char* name;
        std::vector<int> closed;
        bool saves;  // the input can reach a save
    } cases[] = {
        {"input", {0}, false},
        {"output", {1}, true},
        {"error", {2}, true},
        {"output and error", {1, 2}, true},
        {"all three", {0, 1, 2}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir() / "file");
        launch how;
        how.args = {"--instant"};
        how.dir = dir();
        how.closed = c.closed;
        outcome o = run_game(how, code_for(1) + " 0\n0");
        EXPECT_TRUE(o.exited_with(0)) << account(o);
        if (c.saves) {
            EXPECT_EQ(read_file(dir() / "file" / "userdata.txt"), code_for(1));
        } else {
            EXPECT_FALSE(fs::exists(dir() / "file"));
        }
    }
}

}  // namespace
}  // namespace mzq::faults
