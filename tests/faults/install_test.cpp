// The installed game: a copy of the binary in usr/games/ with its notice in
// usr/share/games/mzq/strings/, laid out as the package installs them, run
// from an empty folder with the player's home inside the test's folder. It
// keeps its files in the per-user folder, made on first start, and shows the
// shipped notice; a folder with a notice of its own, or -C, still wins; a
// per-user folder that cannot be made, or whose base folder does not exist,
// ends the run before the login, with status 3, and changes nothing.
#include <algorithm>

#include "fault_test.h"

namespace mzq::faults {
namespace {

const char* const shipped_notice_text = "第五关:天黑请闭眼";

class Installed : public fault_test {
  protected:
    void SetUp() override {
        const fs::path prefix = dir() / "usr";
        fs::create_directories(prefix / "games");
        fs::copy_file(MZQ_BINARY, program_);
        const fs::path strings = prefix / "share" / "games" / "mzq" / "strings";
        fs::create_directories(strings);
        fs::copy_file(fs::path(MZQ_ASSETS_DIR) / "strings" / "notice1.mzq",
                      strings / "notice1.mzq");
        fs::create_directories(here());
        fs::create_directories(home());
    }

    // Runs the installed game in here() with HOME in the test's folder (made
    // empty), XDG_DATA_HOME unset, then these changes.
    outcome run(std::string_view input, std::vector<std::pair<std::string, std::string>> env = {},
                std::vector<std::string> unset = {}, std::vector<std::string> args = {}) {
        launch how;
        how.program = program_;
        how.args = {"--instant"};
        how.args.insert(how.args.end(), args.begin(), args.end());
        how.dir = here();
        const auto named = [&](const char* name) {
            return std::any_of(env.begin(), env.end(),
                               [&](const auto& e) { return e.first == name; });
        };
        if (std::find(unset.begin(), unset.end(), "HOME") == unset.end() && !named("HOME")) {
            how.env = {{"HOME", home().string()}};
        }
        how.env.insert(how.env.end(), env.begin(), env.end());
        how.unset = std::move(unset);
        how.unset.push_back("XDG_DATA_HOME");
        return run_game(how, input);
    }

    fs::path here() const { return dir() / "here"; }
    fs::path home() const { return dir() / "home"; }
    fs::path per_user() const { return home() / ".local" / "share" / "mzq"; }

  private:
    fs::path program_ = dir() / "usr" / "games" / "mzq";
};

// Log in as a player with level 1 cleared, save, open the notice board. (A
// new game's code would not show the save: a first start puts that code in
// the save file already.)
const std::string save_and_notice = "Ka0n 0\n0\x1a";

// On first start the per-user folder is made; the save lands there and not
// in the folder the game was started from; the board shows the shipped
// notice. A second run finds its folder and keeps it.
TEST_F(Installed, FirstStartUsesThePerUserFolder) {
    outcome o = run(save_and_notice);
    EXPECT_TRUE(o.exited_with(0)) << account(o);
    EXPECT_NE(o.out.find("./file/userdata.txt修改已生效:Ka0n"), std::string::npos) << account(o);
    EXPECT_EQ(read_file(per_user() / "file" / "userdata.txt"), "Ka0n");
    EXPECT_NE(o.out.find(shipped_notice_text), std::string::npos) << account(o);
    EXPECT_TRUE(fs::is_empty(here()));

    o = run("K00n 0\n9");
    EXPECT_TRUE(o.exited_with(0)) << account(o);
    EXPECT_EQ(read_file(per_user() / "file" / "userdata.txt"), "Ka0n");
    EXPECT_EQ(std::distance(fs::directory_iterator(per_user() / "file"), fs::directory_iterator()),
              1)
        << "only the save is left in file/";
}

// The game's own language for the screens and the messages, whatever the
// user's is.
const std::vector<std::string> in_chinese = {"--lang", "zh"};

// The login, which names ./file/userdata.txt, says under its prompt where
// the save file is and what a new game's code is, while the per-user save
// holds that code; once the player has saved, and in a folder of the game's
// own, it asks exactly as always.
TEST_F(Installed, FirstStartNamesTheSaveAndTheNewGameCode) {
    const std::string asked = std::string("离线登录\n") + code_prompt + "\n";
    const std::string note =
        "新游戏请输入K00n,存档文件在" + (per_user() / "file" / "userdata.txt").string() + "\n";
    outcome o = run("K00n 0\n", {}, {}, in_chinese);
    EXPECT_TRUE(o.exited_with(0)) << account(o);
    EXPECT_EQ(o.out.rfind(asked + note + "K00n 0\n", 0), 0u) << account(o);

    o = run(save_and_notice, {}, {}, in_chinese);
    EXPECT_TRUE(o.exited_with(0)) << account(o);
    EXPECT_EQ(read_file(per_user() / "file" / "userdata.txt"), "Ka0n");
    o = run("K00n 0\n", {}, {}, in_chinese);
    EXPECT_TRUE(o.exited_with(0)) << account(o);
    EXPECT_EQ(o.out.rfind(asked + "K00n 0\n", 0), 0u) << account(o);

    fs::create_directories(here() / "strings");
    fs::create_directories(here() / "file");
    write_file(here() / "strings" / "notice1.mzq", "here-notice-title\nbody\n");
    write_file(here() / "file" / "userdata.txt", "K00n");
    o = run("K00n 0\n", {}, {}, in_chinese);
    EXPECT_TRUE(o.exited_with(0)) << account(o);
    EXPECT_EQ(o.out.rfind(asked + "K00n 0\n", 0), 0u) << account(o);
}

// A wrong code ends the run with the two error lines and status 1; then one
// line on stderr says what a code is and how a new game starts.
TEST_F(Installed, WrongCodeSaysWhatACodeIs) {
    outcome o = run("hello\n", {}, {}, in_chinese);
    EXPECT_TRUE(o.exited_with(1)) << account(o);
    EXPECT_NE(o.out.find("读入数据错误,代码0x02\n读入存档码错误,代码:0x01\n"), std::string::npos)
        << account(o);
    EXPECT_EQ(o.err,
              "mzq: 读档码是存档时显示的四个字符,例如Ka0n;要开始新游戏,请重新运行并输入K00n\n");
}

// An absolute XDG_DATA_HOME holds the per-user folder; a notice there wins
// over the shipped one. A relative XDG_DATA_HOME is ignored.
TEST_F(Installed, XdgDataHome) {
    const fs::path xdg = dir() / "xdg";
    fs::create_directories(xdg / "mzq" / "strings");
    write_file(xdg / "mzq" / "strings" / "notice1.mzq", "own-notice-title!\nown-body\n");
    outcome o = run(save_and_notice, {{"XDG_DATA_HOME", xdg.string()}});
    EXPECT_TRUE(o.exited_with(0)) << account(o);
    EXPECT_EQ(read_file(xdg / "mzq" / "file" / "userdata.txt"), "Ka0n");
    EXPECT_NE(o.out.find("own-notice-title!"), std::string::npos) << account(o);
    EXPECT_EQ(o.out.find(shipped_notice_text), std::string::npos) << account(o);
    EXPECT_TRUE(fs::is_empty(home()));

    o = run("Ka0n 0\n0", {{"XDG_DATA_HOME", "relative/data"}});
    EXPECT_TRUE(o.exited_with(0)) << account(o);
    EXPECT_EQ(read_file(per_user() / "file" / "userdata.txt"), "Ka0n");
    EXPECT_TRUE(fs::is_empty(here()));
}

// A folder that holds strings/notice1.mzq (a run folder, an unpacked
// release) and -C DIR are worked in as before; no per-user folder is made.
TEST_F(Installed, OwnFolderWins) {
    fs::create_directories(here() / "strings");
    write_file(here() / "strings" / "notice1.mzq", "here-notice-title\nbody\n");
    outcome o = run(save_and_notice);
    EXPECT_TRUE(o.exited_with(0)) << account(o);
    EXPECT_EQ(read_file(here() / "file" / "userdata.txt"), "Ka0n");
    EXPECT_NE(o.out.find("here-notice-title"), std::string::npos) << account(o);

    const fs::path run_dir = dir() / "run";
    fs::create_directories(run_dir);
    o = run(save_and_notice, {}, {}, {"-C", run_dir.string()});
    EXPECT_TRUE(o.exited_with(0)) << account(o);
    EXPECT_EQ(read_file(run_dir / "file" / "userdata.txt"), "Ka0n");
    EXPECT_NE(o.out.find(shipped_notice_text), std::string::npos)
        << "a folder without a notice shows the shipped one" << account(o);
    EXPECT_TRUE(fs::is_empty(home()));
}

// No usable per-user folder: a clear message on stderr, status 3, before the
// login prompt; whatever stood in the way is left as it was, nothing is made
// where the game was started, and a base folder (HOME, XDG_DATA_HOME) that
// does not exist is not made: that is one line on stderr.
TEST_F(Installed, UnusablePerUserFolder) {
    const fs::path blocker = dir() / "blocker";
    const fs::path missing = dir() / "nonexistent" / "deep";
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> env;
        std::vector<std::string> unset;
        std::string err;
    } cases[] = {
        {"XDG_DATA_HOME is a file",
         {{"XDG_DATA_HOME", blocker.string()}},
         {},
         "cannot keep the game's files in " + (blocker / "mzq").string()},
        {"the per-user folder is a file",
         {{"XDG_DATA_HOME", dir().string()}},
         {},
         "cannot keep the game's files in " + (dir() / "mzq").string()},
        {"HOME unset", {}, {"HOME"}, "neither XDG_DATA_HOME nor HOME is set"},
        {"HOME unset, XDG_DATA_HOME relative",
         {{"XDG_DATA_HOME", "data"}},
         {"HOME"},
         "neither XDG_DATA_HOME nor HOME is set"},
        {"HOME does not exist",
         {{"HOME", missing.string()}},
         {},
         "HOME (" + missing.string() + ") does not exist"},
        {"XDG_DATA_HOME does not exist",
         {{"XDG_DATA_HOME", missing.string()}},
         {},
         "XDG_DATA_HOME (" + missing.string() + ") does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write_file(blocker, "old bytes");
        write_file(dir() / "mzq", "old bytes");
        outcome o = run(save_and_notice, c.env, c.unset);
        EXPECT_TRUE(o.exited_with(3)) << account(o);
        EXPECT_NE(o.err.find(c.err), std::string::npos) << o.err;
        EXPECT_NE(o.err.find("-C DIR"), std::string::npos) << o.err;
        EXPECT_EQ(o.out.find(code_prompt), std::string::npos) << account(o);
        EXPECT_EQ(read_file(blocker), "old bytes");
        EXPECT_EQ(read_file(dir() / "mzq"), "old bytes");
        EXPECT_TRUE(fs::is_empty(here()));
        EXPECT_TRUE(fs::is_empty(home()));
        EXPECT_FALSE(fs::exists(dir() / "nonexistent"));
        if (c.err.find("does not exist") != std::string::npos) {
            EXPECT_EQ(count_of(o.err, "\n"), 1u) << o.err;
        }
    }
}

// -h names the per-user folder and the shipped notice, and makes nothing.
TEST_F(Installed, HelpNamesTheFolder) {
    outcome o = run("", {}, {}, {"-h"});
    EXPECT_TRUE(o.exited_with(0)) << account(o);
    EXPECT_NE(o.out.find("Files: the game keeps them in " + per_user().string()), std::string::npos)
        << o.out;
    EXPECT_NE(o.out.find(
                  (dir() / "usr" / "share" / "games" / "mzq" / "strings" / "notice1.mzq").string()),
              std::string::npos)
        << o.out;
    EXPECT_TRUE(fs::is_empty(home()));
}

}  // namespace
}  // namespace mzq::faults
