// Levels played on a real terminal from the main menu: level 1 won on normal
// up to the unlocked level 2, level 2's hole taken with a real D+S chord,
// level 3's door code typed as a line, and the chord on the main menu.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game_steps.h"
#include "support/routes.h"

namespace mzq::e2e {
namespace {

std::string saved_code(const pty_session& s) {
    std::ifstream in(s.dir() / "file" / "userdata.txt", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class Levels : public ::testing::TestWithParam<terminal_kind> {};

// Level 1 on normal: the first door visit drops the player at (7, 5), the
// walk straight back wins with the kick story, the first clear is saved and
// the list then shows level 2 in progress.
TEST_P(Levels, Level1NormalWonUnlocksLevel2) {
    pty_session s(session(GetParam()));
    ASSERT_TRUE(log_in(s, "K00n 0\r"));
    ASSERT_TRUE(start_level(s, '4'));
    ASSERT_TRUE(s.wait_for("按任意键继续游戏"));  // the intro story
    s.tap('x');
    ASSERT_TRUE(s.wait_for("尝试着使用W,A,S,D控制角色进入大门吧!"));
    EXPECT_EQ(player_cell(s), (cell{1, 1})) << s.dump();
    s.keys(routes::level1::to_door);
    ASSERT_TRUE(s.wait_for("你没有钥匙打不开门,钥匙就在地图的某个角落,加油!"));
    EXPECT_EQ(player_cell(s), (cell{7, 5})) << s.dump();
    s.keys(routes::level1::straight_back);
    ASSERT_TRUE(s.wait_for("请选择想要游玩的章节:"));
    EXPECT_NE(s.printed().find("哐当一声,可怜的门被你踹飞了出去"), std::string::npos);
    EXPECT_EQ(saved_code(s), "Ka0n");
    s.tap('1');
    ASSERT_TRUE(s.wait_for("第二关:千万别手欠!(冒险中)"));
    EXPECT_TRUE(s.wait_for("第一关:初探矩阵(已通关)"));
}

// The arrow keys move like W, A, S and D, walls included.
TEST_P(Levels, ArrowKeysMoveLikeWasd) {
    pty_session s(session(GetParam()));
    ASSERT_TRUE(log_in(s, "Ka0n 0\r"));  // level 1 cleared: no intro
    ASSERT_TRUE(start_level(s, '4'));
    ASSERT_TRUE(s.wait_for("尝试着使用W,A,S,D控制角色进入大门吧!"));
    for (char dir : std::string("BBBCCDA"))
        s.arrow(dir);  // down 3, right 2, left 1, up into a wall
    ASSERT_TRUE(s.wait_until([&] { return player_cell(s) == cell{4, 2}; }, "the player at (4, 2)"));
    s.arrow('A');  // still a wall above
    s.arrow('B');  // down into the wall below: (5, 2) is a wall too
    s.tap('d');
    EXPECT_TRUE(s.wait_until([&] { return player_cell(s) == cell{4, 3}; }, "the player at (4, 3)"));
}

// Level 3 on easy: the sweet brings the stone, and the door code is typed as
// a line with echo; the right code clears the level and saves progress 3.
TEST_P(Levels, Level3EasyDoorCodeTypedAsALine) {
    pty_session s(session(GetParam()));
    ASSERT_TRUE(reach_the_stone_on_easy(s, "a"));
    ASSERT_TRUE(s.type_line("137\r"));
    ASSERT_TRUE(s.wait_for("你输完密码,石头上突然出现一条裂痕"));
    ASSERT_TRUE(s.wait_for("按任意键返回首页"));
    std::string shown = s.printed();  // the typed code was echoed after the prompt
    EXPECT_NE(shown.find("137", shown.find("请输入密码")), std::string::npos) << s.dump();
    s.tap('x');
    ASSERT_TRUE(s.wait_for("请选择想要游玩的章节:"));
    EXPECT_EQ(saved_code(s), "Kc0n");
}

// At the door code only what was typed before the prompt showed is dropped:
// "138" and Enter typed with the last step are gone. Empty lines pasted after
// the prompt are white space before the number, and the code after them is
// read: the level is cleared and progress 3 saved.
TEST_P(Levels, Level3DoorCodeAfterEmptyLinesTypedAhead) {
    pty_session s(session(GetParam()));
    ASSERT_TRUE(reach_the_stone_on_easy(s, "a138\r"));
    ASSERT_TRUE(s.paste_line("\n\n137\n"));
    ASSERT_TRUE(s.wait_for("你输完密码,石头上突然出现一条裂痕"));
    ASSERT_TRUE(s.wait_for("按任意键返回首页"));
    s.tap('x');
    ASSERT_TRUE(s.wait_for("请选择想要游玩的章节:"));
    EXPECT_EQ(saved_code(s), "Kc0n");
}

// Level 5 in a window narrower than its 60-column grid: each grid row wraps
// onto two screen rows and the player still sees "我" move; widened, the
// window shows the grid in full at once, and the next turn too.
TEST_P(Levels, Level5InANarrowWindowThenWidened) {
    spawn_options o = session(GetParam());
    o.cols = 40;
    pty_session s(o);
    ASSERT_TRUE(log_in(s, "Kp0n 0\r"));
    ASSERT_TRUE(start_level(s, '8'));
    ASSERT_TRUE(s.wait_for("按任意键继续游戏"));  // the intro story
    s.tap('x');
    using pos = std::pair<int, int>;
    // Cell (1, c) of the grid stands on screen row 2 (grid row 0 takes rows
    // 0 and 1), column 2c.
    ASSERT_TRUE(s.wait_until([&] { return s.find("我") == pos{2, 2}; }, "the player at (1, 1)"));
    s.keys("ddd");
    ASSERT_TRUE(s.wait_until([&] { return s.find("我") == pos{2, 8}; }, "the player at (1, 4)"));
    s.resize(30, 100);
    ASSERT_TRUE(s.wait_until([&] { return s.row_text(9) == std::string(60, '?'); },
                             "the grid whole again without a key"));
    s.tap('d');
    ASSERT_TRUE(s.wait_until([&] { return s.find("我") == pos{1, 10}; }, "the player at (1, 5)"));
    EXPECT_EQ(s.row_text(9), std::string(60, '?')) << s.dump();  // the bottom row, unwrapped
}

INSTANTIATE_TEST_SUITE_P(Terminals, Levels, both_terminal_kinds(), kind_param_name());

// Chords on a kitty terminal: keys held together count in the same turn.
class Chords : public ::testing::Test {
  protected:
    pty_session s{session(terminal_kind::kitty)};
    // Chords need press and release events: flags 2 and 8 in force.
    ::testing::AssertionResult events_on() {
        return s.wait_until([&] { return (s.kitty_flags() & 10) == 10; },
                            "keyboard flags with press/release events");
    }
};

// 1 and 0 held together on the menu: the save (polled first) happens, then
// the list opens, though 1 went down first; typed one after the other the
// list would open and swallow the 0.
TEST_F(Chords, Menu1And0TogetherSaveThenOpenTheList) {
    ASSERT_TRUE(log_in(s, "K00n 0\r"));
    ASSERT_TRUE(events_on());
    s.chord("10");
    ASSERT_TRUE(s.wait_for("开始冒险吧!"));
    EXPECT_NE(s.printed().find("./file/userdata.txt修改已生效:K00n"), std::string::npos)
        << s.dump();
    EXPECT_EQ(saved_code(s), "K00n");
}

// Level 2 task 3 at (9, 10): S and D held together take the hole (D is
// polled first); S alone would have entered the door and lost.
TEST_F(Chords, Level2SAndDTogetherTakeTheHole) {
    ASSERT_TRUE(log_in(s, "Ka0n 0\r"));
    ASSERT_TRUE(start_level(s, '5'));
    ASSERT_TRUE(s.wait_for("按任意键继续游戏"));  // the intro story
    s.tap('x');
    ASSERT_TRUE(s.wait_for("任务1:不要向左走!"));
    s.keys("ssssssss");  // down column 1 through the dim fake walls to (9, 1)
    ASSERT_TRUE(s.wait_for("你发现了有几堵墙的颜色不正常!"));
    ASSERT_TRUE(s.wait_for("按任意键继续游戏"));
    s.tap('x');
    ASSERT_TRUE(s.wait_for("任务2:不要向右走!"));
    s.tap('t');  // the /tp command
    ASSERT_TRUE(s.wait_for("你输入了/tp指令来到了门前"));
    ASSERT_TRUE(s.wait_for("按任意键继续游戏"));
    s.tap('x');
    ASSERT_TRUE(s.wait_for("任务3:不要进门!"));
    EXPECT_EQ(player_cell(s), (cell{9, 10})) << s.dump();
    ASSERT_TRUE(events_on());
    s.chord("sd");
    ASSERT_TRUE(s.wait_for("请选择想要游玩的章节:"));
    EXPECT_NE(s.printed().find("你发现墙上有一个洞,你钻了过去"), std::string::npos) << s.dump();
    EXPECT_EQ(saved_code(s), "Kb0n");
}

}  // namespace
}  // namespace mzq::e2e
