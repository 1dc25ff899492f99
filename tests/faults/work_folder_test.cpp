// The folder the game works in: the one -C names; else the current folder;
// else, when only it holds the game's files, the program's own folder (a
// shortcut or a shell that starts the game somewhere else).
#include "fault_test.h"
#include "platform/platform.h"

namespace mzq::faults {
namespace {

using WorkFolder = fault_test;

// The notice's title (its first 17 bytes), which shows when the notice board
// finds the notice file.
std::string notice_title(const std::string& gbk) {
    std::string title = gbk_to_utf8(gbk.substr(0, 17));
    while (!title.empty() && (title.back() == ' ' || title.back() == '\n')) title.pop_back();
    return title;
}

// In each case a copy of the game sits in game/ and is started in here/; the
// save (key 0) shows where it worked, the notice board (Ctrl+Z) whether it
// found the notice there.
TEST_F(WorkFolder, CurrentFolderThenTheProgramsOwn) {
    const std::string notice = read_file(fs::path(MZQ_ASSETS_DIR) / "strings" / "notice1.mzq");
    const struct {
        const char* name;
        bool here_has_notice;
        bool game_has_notice;
        bool named;  // -C named
        const char* works_in;
    } cases[] = {
        {"only the program's folder holds the files", false, true, false, "game"},
        {"both hold them: the current folder", true, true, false, "here"},
        {"neither does: the current folder", false, false, false, "here"},
        {"-C wins over the program's folder", false, true, true, "named"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path root = dir() / c.name;
        for (const char* sub : {"here", "game", "named"}) fs::create_directories(root / sub);
        auto give_notice = [&](const char* sub) {
            fs::create_directories(root / sub / "strings");
            write_file(root / sub / "strings" / "notice1.mzq", notice);
        };
        if (c.here_has_notice) give_notice("here");
        if (c.game_has_notice) give_notice("game");
        fs::copy_file(MZQ_BINARY, root / "game" / "mzq");

        launch how;
        how.program = root / "game" / "mzq";
        how.args = {"--instant"};
        if (c.named) how.args.insert(how.args.end(), {"-C", (root / "named").string()});
        how.dir = root / "here";
        outcome o = run_game(how, code_for(0) + " 0\n0\x1a");

        EXPECT_TRUE(o.exited_with(0)) << account(o);
        for (const char* sub : {"here", "game", "named"}) {
            bool saved = fs::exists(root / sub / "file" / "userdata.txt");
            EXPECT_EQ(saved, std::string(sub) == c.works_in) << sub;
        }
        bool notice_found = fs::exists(root / c.works_in / "strings" / "notice1.mzq");
        EXPECT_EQ(o.out.find(notice_title(notice)) != std::string::npos, notice_found)
            << account(o);
    }
}

// An unpacked copy started from another folder keeps its save beside the
// program, not in the ./file/userdata.txt the login names: while that save
// holds a new game's code, a line under the prompt says where it is.
TEST_F(WorkFolder, ProgramsOwnFolderNamesItsSave) {
    const fs::path game = dir() / "game", here = dir() / "here";
    fs::create_directories(game / "strings");
    fs::create_directories(game / "file");
    fs::create_directories(here);
    fs::copy_file(fs::path(MZQ_ASSETS_DIR) / "strings" / "notice1.mzq",
                  game / "strings" / "notice1.mzq");
    fs::copy_file(MZQ_BINARY, game / "mzq");
    launch how;
    how.program = game / "mzq";
    how.args = {"--instant"};
    how.dir = here;
    const std::string note =
        "新游戏请输入K00n,存档文件在" + (game / "file" / "userdata.txt").string() + "\n";
    for (const char* saved : {"K00n", "Ka0n"}) {
        SCOPED_TRACE(saved);
        write_file(game / "file" / "userdata.txt", saved);
        outcome o = run_game(how, "K00n 0\n");
        EXPECT_TRUE(o.exited_with(0)) << account(o);
        const std::string shown = std::string(code_prompt) + "\n" +
                                  (std::string(saved) == "K00n" ? note : "") + "K00n 0\n";
        EXPECT_NE(o.out.find(shown), std::string::npos) << account(o);
    }
}

}  // namespace
}  // namespace mzq::faults
