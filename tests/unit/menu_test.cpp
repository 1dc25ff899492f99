// The main menu: its lines and colours, the save key, and the key polls.
#include "app/menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fixture.h"
#include "save/save_code.h"
#include "screen_check.h"
#include "shell/state.h"

namespace mzq::test {
namespace {

using MainMenu = game_test;

const char* const saved_line = "./file/userdata.txt修改已生效:";
const char* const failed_line = "存档文件./file/userdata.txt无法写入,请记下读档码:";

std::string menu_text(const char* chapter, const char* version_line) {
    return std::string("新·谜阵奇趣录\n请选择想要游玩的章节:\n") + chapter +
           "\n第二章节:敬请期待\n成就列表:按下数字9查看\n\n想要查看游戏动态?按Ctrl+Z查看公告!\n"
           "冷知识:按下Ctrl+E即可进入控制台!\n按数字0对游戏进度进行存档\n\n" +
           version_line;
}

// The whole menu, byte for byte; the chapter-1 line is green once all five
// levels are cleared, red before.
TEST_F(MainMenu, LinesAndColoursByProgress) {
    for (int progress = 0; progress <= 5; ++progress) {
        SCOPED_TRACE(progress);
        cs[1] = progress;
        script("");
        draw_menu();
        const bool done = progress == 5;
        const char* chapter = done ? "第一章节:矩阵探秘(已通关)" : "第一章节:矩阵探秘(冒险中)";
        EXPECT_EQ(con().transcript(), menu_text(chapter, "当前版本:v0.5 \n"));
        const screen& s = con().current();
        EXPECT_EQ(text_color(s, chapter), done ? 10 : 12);
        EXPECT_EQ(text_color(s, "请选择想要游玩的章节:"), 8);
        EXPECT_EQ(text_color(s, "第二章节:敬请期待"), 8);
        EXPECT_EQ(text_color(s, "成就列表:按下数字9查看"), 7);
        EXPECT_EQ(text_color(s, "想要查看游戏动态?按Ctrl+Z查看公告!"), 9);
        EXPECT_EQ(text_color(s, "冷知识:按下Ctrl+E即可进入控制台!"), 14);
        EXPECT_EQ(text_color(s, "按数字0对游戏进度进行存档"), 13);
        EXPECT_EQ(text_color(s, "当前版本:v0.5 "), 14);
        EXPECT_EQ(s.color(), 7);
    }
}

// Only a news line of exactly "1" adds the latest version in bright red to
// the version line, and an empty line after it.
TEST_F(MainMenu, NewsLine) {
    const char* const chapter = "第一章节:矩阵探秘(冒险中)";
    const struct {
        const char* news;
        bool shown;
    } cases[] = {{"1", true}, {"1 ", false}, {"2", false},
                 {"", false}, {"11", false}, {" 1", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.news);
        content = c.news;
        script("");
        draw_menu();
        const char* version = c.shown ? "当前版本:v0.5 最新版本:v1.0+\n\n" : "当前版本:v0.5 \n";
        EXPECT_EQ(con().transcript(), menu_text(chapter, version));
        EXPECT_EQ(text_color(con().current(), "最新版本:v1.0+"), c.shown ? 12 : absent);
        EXPECT_EQ(text_color(con().current(), "当前版本:v0.5 "), 14);
    }
}

// Key 0 saves the code and shows it in dark red under the menu for a second.
TEST_F(MainMenu, SaveKey) {
    coin = 30;
    ac[1] = 1;
    script("0");
    menu_pass();
    const std::string code = out(30, 0, ac);
    EXPECT_EQ(code[1], '0') << "nothing cleared yet";
    std::string file;
    ASSERT_TRUE(saved(&file));
    EXPECT_EQ(file, code);
    EXPECT_EQ(con().sleeps(), std::vector<long long>{1000});
    const screen* shown = con().last_frame_with(saved_line);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(text_color(*shown, saved_line + code), 4);
    int row = 0, col = 0;
    ASSERT_TRUE(shown->find(saved_line, row, col));
    EXPECT_EQ(row, 11) << "the line after the version line";
    EXPECT_EQ(col, 0);
    EXPECT_EQ(con().current().color(), 7);
}

// Saving twice leaves only the second code in the save file.
TEST_F(MainMenu, SavingTwiceKeepsTheSecondCode) {
    script("00");
    menu_pass();
    cs[1] = 4;
    menu_pass();
    std::string file;
    ASSERT_TRUE(saved(&file));
    EXPECT_EQ(file, out(0, 4, ac));
}

// A save that cannot be written says so in bright red, with the code to keep,
// instead of claiming success.
TEST_F(MainMenu, FailedSaveIsShownAsFailure) {
    std::ofstream("file") << "a file where the folder should be";
    script("0");
    menu_pass();
    const screen* shown = con().last_frame_with(failed_line);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(text_color(*shown, failed_line + out(0, 0, ac)), 12);
    EXPECT_FALSE(shown->contains("修改已生效"));
    EXPECT_EQ(con().sleeps(), std::vector<long long>{1000});
    EXPECT_EQ(con().current().color(), 7);
}

// Index of the first recorded frame that shows text, or -1.
int first_frame_with(const scripted_backend& con, const std::string& text) {
    const auto& frames = con.frames();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (frames[i].contains(text)) return static_cast<int>(i);
    }
    return -1;
}

// Every poll that holds acts in the same pass: the save comes first and
// stands for its second, then the screen that the other key asks for opens on
// a cleared screen. A key that no poll tests only redraws.
TEST_F(MainMenu, KeysOfOnePass) {
    const char* const level_list = "开始冒险吧!";
    const char* const achievements = "成就列表(2)";
    const char* const control = "控制台(第1页)";
    const char* const notice_board = "按任意键返回首页";
    const struct {
        const char* name;
        std::string keys;
        bool saves;
        const char* opens;  // text of the screen that opens, or nullptr
    } cases[] = {
        {"0", "0", true, nullptr},
        {"0 and 1", chord("01"), true, level_list},
        {"0 and 9", chord("09"), true, achievements},
        {"0 and Ctrl+E", press('0') + press('E', true) + release('0') + release('E'), true,
         control},
        {"1", "1", false, level_list},
        {"9", "9", false, achievements},
        {"Ctrl+E", "\x05", false, control},
        {"Ctrl+Z", "\x1a", false, notice_board},
        {"E alone", "e", false, nullptr},
        {"Z alone", "z", false, nullptr},
        {"X", "x", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all("file");
        script(c.keys);
        run_to_end([&] { menu_pass(); });
        EXPECT_EQ(saved(), c.saves);
        const int save_frame = first_frame_with(con(), saved_line);
        EXPECT_EQ(save_frame >= 0, c.saves);
        if (c.opens == nullptr) {
            EXPECT_EQ(
                con().current().text(),
                con().frames().front().text() +
                    (c.saves ? "\n" + std::string(saved_line) + out(0, 0, ac) : std::string()))
                << "only the menu, and the save line";
            continue;
        }
        const int screen_frame = first_frame_with(con(), c.opens);
        ASSERT_GE(screen_frame, 0);
        EXPECT_GT(screen_frame, save_frame) << "the save acts first";
        const screen& opened = con().frames()[static_cast<std::size_t>(screen_frame)];
        EXPECT_FALSE(opened.contains("当前版本:v0.5")) << "opened on a cleared screen";
        EXPECT_FALSE(opened.contains(saved_line));
    }
}

// Each pass draws the menu anew on a cleared screen.
TEST_F(MainMenu, EachPassRedraws) {
    script("xx");
    menu_pass();
    menu_pass();
    EXPECT_EQ(con().current().text(), menu_text("第一章节:矩阵探秘(冒险中)", "当前版本:v0.5"));
    EXPECT_EQ(con().pauses(), 2);
}

}  // namespace
}  // namespace mzq::test
