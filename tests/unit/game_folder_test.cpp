// The folder the game works in: the rule over its facts, making a per-user
// folder ready (on a real disk, in the test's own folder), and what -h says
// about it.
#include "app/game_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "app/options.h"
#include "unit/fixture.h"

namespace mzq {
namespace {

namespace fs = std::filesystem;

// An installed game's facts, started from /play, which holds no notice.
folder_facts installed() {
    folder_facts f;
    f.current = "/play";
    f.data_dir = "/usr/share/games/mzq";
    f.xdg_data_home = "/home/p/data";
    f.home = "/home/p";
    f.xdg_data_home_exists = f.home_exists = true;
    return f;
}

// installed() with a change.
template <class F>
folder_facts installed_and(F change) {
    folder_facts f = installed();
    change(f);
    return f;
}

// -C wins over everything; a current folder with the notice wins over a
// portable copy's folder and the per-user folder; an installed game started
// elsewhere works in $XDG_DATA_HOME/mzq, or in ~/.local/share/mzq when
// XDG_DATA_HOME is unset or relative; a game that is not installed works in
// the current folder.
TEST(GameFolder, Rule) {
    const struct {
        const char* what;
        folder_facts facts;
        folder_kind kind;
        const char* work;
    } cases[] = {
        {"-C, relative", installed_and([](folder_facts& f) {
             f.dir_option = "run";
             f.current_has_notice = true;
         }),
         folder_kind::option, "/play/run"},
        {"-C, absolute", installed_and([](folder_facts& f) { f.dir_option = "/srv/mzq"; }),
         folder_kind::option, "/srv/mzq"},
        {"current folder holds the notice", installed_and([](folder_facts& f) {
             f.current_has_notice = true;
             f.program_with_notice = "/opt/mzq";
         }),
         folder_kind::current, "/play"},
        {"portable copy started elsewhere",
         installed_and([](folder_facts& f) { f.program_with_notice = "/opt/mzq"; }),
         folder_kind::program, "/opt/mzq"},
        {"installed: XDG_DATA_HOME", installed(), folder_kind::per_user, "/home/p/data/mzq"},
        {"installed: XDG_DATA_HOME unset",
         installed_and([](folder_facts& f) { f.xdg_data_home = ""; }), folder_kind::per_user,
         "/home/p/.local/share/mzq"},
        {"installed: XDG_DATA_HOME relative",
         installed_and([](folder_facts& f) { f.xdg_data_home = "data"; }), folder_kind::per_user,
         "/home/p/.local/share/mzq"},
        {"installed: only XDG_DATA_HOME", installed_and([](folder_facts& f) { f.home = ""; }),
         folder_kind::per_user, "/home/p/data/mzq"},
        {"not installed", installed_and([](folder_facts& f) { f.data_dir.clear(); }),
         folder_kind::current, "/play"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        game_folder g = choose_folder(c.facts);
        EXPECT_EQ(g.kind, c.kind);
        EXPECT_EQ(g.work, c.work);
        EXPECT_EQ(g.error, "");
        const std::string shipped =
            c.facts.data_dir.empty() ? "" : c.facts.data_dir + "/strings/notice1.mzq";
        EXPECT_EQ(g.shipped_notice, shipped) << "an installed game always has its notice";
    }
}

// An installed game with neither an absolute XDG_DATA_HOME nor HOME, or
// whose base folder for the per-user folder does not exist, has no folder:
// an error that names the base, never the current folder, and never a base
// made (a system user's HOME is /nonexistent on purpose).
TEST(GameFolder, NoBaseFolderIsAnError) {
    const struct {
        const char* what;
        folder_facts facts;
        const char* error;
    } cases[] = {
        {"nothing set", installed_and([](folder_facts& f) { f.xdg_data_home = f.home = ""; }),
         "neither XDG_DATA_HOME nor HOME is set"},
        {"relative XDG_DATA_HOME, no HOME", installed_and([](folder_facts& f) {
             f.xdg_data_home = "relative/data";
             f.home = "";
         }),
         "neither XDG_DATA_HOME nor HOME is set"},
        {"HOME does not exist", installed_and([](folder_facts& f) {
             f.xdg_data_home = "";
             f.home = "/nonexistent/deep";
             f.home_exists = false;
         }),
         "HOME (/nonexistent/deep) does not exist"},
        {"XDG_DATA_HOME does not exist, HOME does",
         installed_and([](folder_facts& f) { f.xdg_data_home_exists = false; }),
         "XDG_DATA_HOME (/home/p/data) does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        game_folder g = choose_folder(c.facts);
        EXPECT_EQ(g.kind, folder_kind::per_user);
        EXPECT_EQ(g.error, c.error);
        EXPECT_TRUE(g.work.empty());
    }
}

// enter_folder on a real disk, inside the test's fresh folder.
class EnterFolder : public test::game_test {
  protected:
    static game_folder per_user(const fs::path& work) {
        game_folder g;
        g.kind = folder_kind::per_user;
        g.work = work.u8string();
        return g;
    }
    static void write(const fs::path& p, const std::string& bytes) {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
};

// On first start the per-user folder and its file/ are made and the game
// works there.
TEST_F(EnterFolder, MakesThePerUserFolderOnFirstStart) {
    const fs::path work = dir() / "home" / ".local" / "share" / "mzq";
    EXPECT_EQ(enter_folder(per_user(work)), "");
    EXPECT_TRUE(fs::is_directory(work / "file"));
    EXPECT_EQ(fs::current_path(), work);
    // The save file the login prompt names holds a new game's code, and the
    // write check leaves nothing else behind.
    EXPECT_EQ(read_file(work / "file" / "userdata.txt"), "K00n");
    EXPECT_EQ(std::distance(fs::directory_iterator(work / "file"), fs::directory_iterator()), 1);
}

// A per-user folder from an earlier run is used as it is: its save stays.
TEST_F(EnterFolder, KeepsAnEarlierSave) {
    const fs::path work = dir() / "data" / "mzq";
    write(work / "file" / "userdata.txt", "Ka0n");
    EXPECT_EQ(enter_folder(per_user(work)), "");
    EXPECT_EQ(fs::current_path(), work);
    EXPECT_EQ(read_file(work / "file" / "userdata.txt"), "Ka0n");
    EXPECT_EQ(std::distance(fs::directory_iterator(work / "file"), fs::directory_iterator()), 1);
}

// A per-user folder that cannot be made (a file stands where a folder must
// go, which stops root too) is an error with the reason; the file is left as
// it was and the game stays where it was started.
TEST_F(EnterFolder, UnusablePerUserFolderIsAnError) {
    const struct {
        const char* what;
        fs::path blocker, work;
    } cases[] = {
        {"XDG_DATA_HOME is a file", dir() / "data", dir() / "data" / "mzq"},
        {"mzq is a file", dir() / "data" / "mzq", dir() / "data" / "mzq"},
        {"file/ is a file", dir() / "data" / "mzq" / "file", dir() / "data" / "mzq"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir() / "data");
        write(c.blocker, "an old save, not a folder");
        EXPECT_NE(enter_folder(per_user(c.work)), "");
        EXPECT_EQ(read_file(c.blocker), "an old save, not a folder");
        EXPECT_EQ(fs::current_path(), dir());
    }
}

// A per-user folder whose file/ cannot be written is an error before any
// play, and the save in it stays. Root writes into read-only folders, so as
// root the check runs in a child that has become an ordinary user.
TEST_F(EnterFolder, ReadOnlyPerUserFolderIsAnError) {
#ifdef _WIN32
    // A read-only mode on a folder does not stop writes into it on Windows.
    GTEST_SKIP() << "folders take no POSIX modes here";
#else
    const fs::path work = dir() / "data" / "mzq";
    write(work / "file" / "userdata.txt", "Ka0n");
    fs::permissions(work / "file", fs::perms::owner_read | fs::perms::owner_exec);
    auto refused = [&] {
        return enter_folder(per_user(work)) != "" && fs::current_path() == dir();
    };
    if (::geteuid() != 0) {
        EXPECT_TRUE(refused());
    } else {
        constexpr uid_t nobody = 65534;
        for (const auto& entry : fs::recursive_directory_iterator(dir())) {
            ASSERT_EQ(::lchown(entry.path().c_str(), nobody, nobody), 0) << entry.path();
        }
        ASSERT_EQ(::chown(dir().c_str(), nobody, nobody), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            bool ok = ::setgid(nobody) == 0 && ::setuid(nobody) == 0 && refused();
            ::_exit(ok ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the folder was taken";
    }
    fs::permissions(work / "file", fs::perms::owner_all);
    EXPECT_EQ(read_file(work / "file" / "userdata.txt"), "Ka0n");
#endif
}

// -C enters its folder, or says why it cannot; the current folder is used
// as it is, with nothing made in it.
TEST_F(EnterFolder, OptionAndCurrentFolder) {
    game_folder g;
    g.kind = folder_kind::option;
    g.work = (dir() / "missing").u8string();
    EXPECT_NE(enter_folder(g), "");
    EXPECT_FALSE(fs::exists(g.work));

    g.work = (dir() / "run").u8string();
    fs::create_directories(g.work);
    EXPECT_EQ(enter_folder(g), "");
    EXPECT_EQ(fs::current_path(), g.work);

    g.kind = folder_kind::current;
    g.work = dir().u8string();
    fs::current_path(dir());
    EXPECT_EQ(enter_folder(g), "");
    EXPECT_TRUE(fs::is_empty(dir() / "run"));
    EXPECT_FALSE(fs::exists(dir() / "file"));
}

// The notice is found in the folder in use, else as the shipped notice of an
// installed game; a game started without either has none.
TEST_F(EnterFolder, NoticeFoundWhereTheRuleLooks) {
    game_folder g;
    g.work = (dir() / "work").u8string();
    EXPECT_FALSE(notice_found(g));
    g.shipped_notice = (dir() / "data" / "notice1.mzq").u8string();
    EXPECT_FALSE(notice_found(g)) << "a shipped notice that is not there";
    write(dir() / "data" / "notice1.mzq", "title");
    EXPECT_TRUE(notice_found(g));
    g.shipped_notice.clear();
    write(dir() / "work" / "strings" / "notice1.mzq", "title");
    EXPECT_TRUE(notice_found(g));
}

// -h names the folder in use and the shipped notice, or says that there is
// no folder and what to do; it lists every exit status.
TEST(GameFolder, HelpNamesTheFolder) {
    folder_facts f = installed();
    std::string help = help_text(choose_folder(f));
    EXPECT_EQ(help.rfind(usage_text(), 0), 0u);
    EXPECT_NE(help.find(f.xdg_data_home + "/mzq\n"), std::string::npos) << help;
    EXPECT_NE(help.find(f.data_dir + "/strings/notice1.mzq\n"), std::string::npos) << help;
    for (const char* status : {"\n  0 ", "\n  1 ", "\n  2 ", "\n  3 ", "\n  130 ", "\n  255 "}) {
        EXPECT_NE(help.find(status), std::string::npos) << status;
    }
    f.xdg_data_home = f.home = "";
    help = help_text(choose_folder(f));
    EXPECT_NE(help.find("neither XDG_DATA_HOME nor HOME is set"), std::string::npos) << help;
    EXPECT_NE(help.find("-C DIR"), std::string::npos);
}

// -h writes paths and variables as the platform's own shell does.
TEST(GameFolder, HelpUsesThePlatformsNotation) {
#ifdef _WIN32
    const char* const own[] = {"%MZQ_NEWS_HOST%", "file\\userdata.txt", "strings\\notice1.mzq",
                               "holds file\\ and strings\\\n"};
    const char* const foreign[] = {"$MZQ_NEWS_HOST", "file/", "strings/"};
#else
    const char* const own[] = {"$MZQ_NEWS_HOST", "file/userdata.txt", "strings/notice1.mzq",
                               "holds file/ and strings/\n"};
    const char* const foreign[] = {"%MZQ_NEWS_HOST%", "file\\", "strings\\"};
#endif
    const std::string help = help_text(choose_folder(folder_facts{}));
    for (const char* text : own) EXPECT_NE(help.find(text), std::string::npos) << text << help;
    for (const char* text : foreign) EXPECT_EQ(help.find(text), std::string::npos) << text << help;
}

}  // namespace
}  // namespace mzq
