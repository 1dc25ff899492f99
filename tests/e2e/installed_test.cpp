// The game installed as the README installs it without Debian's tools
// (cmake --install --strip into a prefix): its desktop entry, read as a
// desktop reads it and started as a desktop starts a terminal program, on a
// terminal of its own; the manual page and the entry name the paths of that
// prefix; the program is stripped.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "game_steps.h"

namespace mzq::e2e {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The output of a shell command (its arguments quoted by the caller).
std::string output_of(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        pclose(p);
    }
    return out;
}

std::string quoted(const fs::path& p) {
    std::string q = "'";
    for (char c : p.string()) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The keys of a desktop entry's [Desktop Entry] group, values unescaped as
// the format's strings are (\s, \n, \t, \r, \\).
std::map<std::string, std::string> desktop_entry(const fs::path& file) {
    std::map<std::string, std::string> keys;
    std::istringstream in(read_file(file));
    std::string line, group;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            group = line;
            continue;
        }
        auto eq = line.find('=');
        if (group != "[Desktop Entry]" || eq == std::string::npos) continue;
        std::string value;
        for (std::size_t i = eq + 1; i < line.size(); ++i) {
            if (line[i] != '\\' || i + 1 == line.size()) {
                value += line[i];
                continue;
            }
            char c = line[++i];
            value += c == 's' ? ' ' : c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
        }
        keys[line.substr(0, eq)] = value;
    }
    return keys;
}

// An Exec value as a desktop splits it: arguments apart at spaces, a quoted
// argument with \" \` \$ \\ escaped, field codes (%f, %U ...) dropped and %%
// a per cent sign.
std::vector<std::string> exec_arguments(const std::string& exec) {
    std::vector<std::string> args;
    std::string arg;
    bool in_arg = false, quoted_arg = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        char c = exec[i];
        if (quoted_arg && c == '\\' && i + 1 < exec.size()) {
            arg += exec[++i];
        } else if (c == '"') {
            quoted_arg = !quoted_arg;
            in_arg = true;
        } else if (c == ' ' && !quoted_arg) {
            if (in_arg) args.push_back(arg);
            arg.clear();
            in_arg = false;
        } else if (c == '%' && i + 1 < exec.size()) {
            if (exec[++i] == '%') arg += '%';
            in_arg = true;
        } else {
            arg += c;
            in_arg = true;
        }
    }
    if (in_arg) args.push_back(arg);
    return args;
}

class InstallPrefix : public ::testing::Test {
  protected:
    // One install for the suite, into a prefix whose name has a space (the
    // entry must quote it).
    static void SetUpTestSuite() {
        std::string tmpl = (fs::temp_directory_path() / "mzq-install-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) return;
        root_ = tmpl;
        prefix_ = root_ / "my games";
        fs::create_directories(root_ / "home");
        fs::create_directories(root_ / "data");
        const fs::path log = root_ / "install.log";
        const std::string command = quoted(MZQ_CMAKE) + " --install " + quoted(MZQ_BUILD_DIR) +
                                    " --strip --prefix " + quoted(prefix_) + " >" + quoted(log) +
                                    " 2>&1";
        if (std::system(command.c_str()) != 0) install_error_ = read_file(log);
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        if (!root_.empty()) fs::remove_all(root_, ec);
    }
    void SetUp() override {
        ASSERT_FALSE(root_.empty()) << "no scratch folder";
        ASSERT_EQ(install_error_, "") << "cmake --install failed";
    }

    static fs::path program() { return prefix_ / "games" / "mzq"; }
    static fs::path entry() { return prefix_ / "share/applications/org.example.mzq.desktop"; }

    static inline fs::path root_, prefix_;
    static inline std::string install_error_;
};

// The entry is a terminal program among the desktop's logic games, with a
// Chinese and an English name and an icon that is installed; its Exec line
// names the installed program. Started as a desktop starts it, on a terminal
// of its own, it plays: the login, a new game's code, the menu, and Ctrl+C.
TEST_F(InstallPrefix, DesktopEntryStartsTheGameInATerminal) {
    ASSERT_TRUE(fs::exists(entry())) << entry();
    auto keys = desktop_entry(entry());
    EXPECT_EQ(keys["Type"], "Application");
    EXPECT_EQ(keys["Terminal"], "true");
    EXPECT_EQ(keys["Categories"], "Game;LogicGame;");
    EXPECT_EQ(keys["Name"], "Tales of the Riddle Maze");
    EXPECT_EQ(keys["Name[zh_CN]"], "谜阵奇趣录");
    EXPECT_EQ(keys["TryExec"], program().string());
    for (const char* size : {"48x48", "256x256"}) {
        EXPECT_TRUE(
            fs::exists(prefix_ / "share/icons/hicolor" / size / "apps" / (keys["Icon"] + ".png")))
            << size << " icon " << keys["Icon"];
    }
    const std::vector<std::string> argv = exec_arguments(keys["Exec"]);
    ASSERT_EQ(argv, std::vector<std::string>{program().string()}) << keys["Exec"];

    spawn_options o;
    o.program = argv[0];
    o.args.clear();
    o.rows = 24;
    o.cols = 80;
    o.env = {"HOME=" + (root_ / "home").string(), "XDG_DATA_HOME=" + (root_ / "data").string()};
    pty_session s(o);
    ASSERT_TRUE(s.wait_for("请输入读档码"));
    ASSERT_TRUE(s.type_line("K00n 0\r"));
    ASSERT_TRUE(s.wait_for("请选择想要游玩的章节:"));
    EXPECT_EQ(read_file(root_ / "data" / "mzq" / "file" / "userdata.txt"), "K00n");
    s.ctrl('c');
    exit_status st = s.wait_exit();
    EXPECT_TRUE(st.ended && (st.code == 130 || st.signal == SIGINT)) << st.str();
}

// The manual page names the notice as installed under this prefix.
TEST_F(InstallPrefix, ManualPageNamesThePrefixsDataFolder) {
    const fs::path page = prefix_ / "share/man/man6/mzq.6.gz";
    ASSERT_TRUE(fs::exists(page));
    const std::string text = output_of("gzip -dc " + quoted(page));
    EXPECT_NE(text.find((prefix_ / "share/games/mzq/strings/notice1.mzq").string()),
              std::string::npos)
        << text;
}

// The program carries no symbol table, and the player's guide is installed
// beside the changelog and the copyright.
TEST_F(InstallPrefix, ProgramIsStrippedAndTheGuideIsBesideIt) {
    const std::string bytes = read_file(program());
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.find(".symtab"), std::string::npos);
    const fs::path doc = prefix_ / "share/doc/mzq";
    for (const char* file : {"README.gz", "changelog.gz", "copyright"})
        EXPECT_TRUE(fs::exists(doc / file)) << file;
    const std::string guide = output_of("gzip -dc " + quoted(doc / "README.gz"));
    EXPECT_NE(guide.find("新游戏的读档码"), std::string::npos);
    EXPECT_LT(guide.find("新游戏的读档码"), guide.find("The new-game code"));
    EXPECT_EQ(guide.find("mzq.exe"), std::string::npos) << "the guide for Unix names mzq.exe";
}

}  // namespace
}  // namespace mzq::e2e
