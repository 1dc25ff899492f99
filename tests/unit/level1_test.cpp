// Level 1, "初探矩阵": the key that runs away, played through its endings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "save/save_code.h"
#include "unit/play.h"

namespace mzq::test {
namespace {

using Level1 = play_test;

// Walks, one tap per turn. Grid row r is screen row r + 2 (status line and
// an empty line above it).
const std::string to_door =
    "sss"
    "ddddd"
    "sdd"
    "ss"
    "aaa"
    "s"
    "aaaa";  // start to (8, 1)
const std::string door_to_key1 =
    "dddd"
    "w"
    "ddd"
    "ww"
    "wwww";  // (8, 1) to (1, 8)
const std::string key1_to_key2 =
    "ssss"
    "ss"
    "aaa"
    "w"
    "aaaa";  // (1, 8) to (6, 1)
const std::string key2_to_door =
    "dddd"
    "ss"
    "aaaa";  // (6, 1) to (8, 1)
const std::string key2_to_key3 =
    "dddd"
    "s"
    "ddd"
    "wwwwww"
    "aaaaaa";  // (6, 1) to (1, 2)
const std::string key3_to_door =
    "a"
    "sss"
    "ddddd"
    "sdd"
    "ss"
    "aaa"
    "s"
    "aaaa";
const std::string straight_back =
    "s"
    "aaaa";  // drop point (7, 5) to the door
const std::string key_flown_twice = to_door + door_to_key1 + key1_to_key2;
const std::string key_caught = key_flown_twice + key2_to_key3;

const char* const win_easy =
    "你虽然没有带来钥匙,但门看在你很努力的份上,就勉为其难地帮你指引了出口的方向 "
    "你赶紧走出门,却发现自己来到了一个新的迷宫中 "
    "原来这是一个巨大的矩阵,你必须通过好几个迷宫才能逃出生天 恭喜解锁第二关:千万别手欠!";
const char* const win_kick =
    "你生气极了,觉得自己被门戏弄了,你一脚向门踹去 "
    "哐当一声,可怜的门被你踹飞了出去,在天空中划出了一道完美的曲线...... "
    "你赶紧走出去,却发现自己来到了一个新的迷宫中 "
    "原来这是一个巨大的矩阵,你必须通过好几个迷宫才能逃出生天 恭喜解锁第二关:千万别手欠!";
const char* const no_key =
    "你没有带来钥匙,门十分生气, 你还想辩解几句,但门根本不听,把你秒杀了 通关失败";
const char* const brother =
    "你带着制服了的钥匙来到门前,门却生气地把你秒杀了 "
    "原来这把钥匙是门失散多年的哥哥,他以为是你绑架了他 通关失败";

// The status line and grid of the start: walls bright green, the door
// bright blue, the player white, no key anywhere.
TEST_F(Level1, StartFrame) {
    start_with(0, 2);
    play(case1, "");
    const screen& s = last_frame();
    EXPECT_EQ(s.row_text(0), "尝试着使用W,A,S,D控制角色进入大门吧!");
    EXPECT_EQ(s.color_at(0, 0), 13);
    EXPECT_EQ(s.row_text(1), "");
    EXPECT_EQ(s.row_text(2), "墙墙墙墙墙墙墙墙墙墙");
    EXPECT_EQ(s.row_text(3), "墙我" + sp(7) + "墙");
    EXPECT_EQ(glyph_colors(s, 3, 10), "a7.......a");
    EXPECT_EQ(s.row_text(10), "墙门" + sp(4) + "墙墙墙墙");
    EXPECT_EQ(glyph_colors(s, 10, 10), "a9....aaaa");
    EXPECT_EQ(s.row_text(11), "墙墙墙墙墙墙墙墙墙墙");
    EXPECT_FALSE(s.contains("钥"));
}

// On easy the key shows up at (1, 8) when the door is first reached, flees
// to (6, 1), then to (1, 2), and is gone once caught; each state has its
// status line, and the player stays on the door.
TEST_F(Level1, KeySpotsAndStatusLines) {
    start_with(0, 1);
    play(case1, to_door);
    EXPECT_EQ(last_frame().row_text(0), "你没有钥匙打不开门,钥匙就在地图的某个角落,加油!");
    EXPECT_EQ(last_frame().row_text(3), "墙" + sp(7) + "钥墙");
    EXPECT_EQ(glyph_colors(last_frame(), 3, 10), "a.......ea");
    EXPECT_EQ(last_frame().row_text(10), "墙我" + sp(4) + "墙墙墙墙");

    play(case1, to_door + door_to_key1);
    EXPECT_EQ(last_frame().row_text(0), "钥匙:我先溜了,再见~~~");
    EXPECT_EQ(last_frame().row_text(3), "墙" + sp(7) + "我墙");
    EXPECT_EQ(last_frame().row_text(8), "墙钥" + sp(4) + "墙墙" + sp(1) + "墙");
    EXPECT_EQ(glyph_colors(last_frame(), 8, 10), "ae....aa.a");

    play(case1, key_flown_twice);
    EXPECT_EQ(last_frame().row_text(0), "钥匙:还想抓住我?没门!!!!!");
    EXPECT_EQ(last_frame().row_text(3), "墙" + sp(1) + "钥" + sp(6) + "墙");
    EXPECT_EQ(last_frame().row_text(8), "墙我" + sp(4) + "墙墙" + sp(1) + "墙");

    play(case1, key_caught);
    EXPECT_EQ(last_frame().row_text(0), "你把钥匙成功制服了,快去开门吧!");
    EXPECT_EQ(last_frame().row_text(1), "钥匙:嘤嘤嘤,为我花生~");
    EXPECT_EQ(last_frame().color_at(1, 0), 13);
    EXPECT_EQ(last_frame().row_text(2), "");
    EXPECT_EQ(last_frame().row_text(4), "墙" + sp(1) + "我" + sp(6) + "墙");
    for (int row = 3; row < 13; ++row) {
        EXPECT_EQ(last_frame().row_text(row).find("钥"), std::string::npos) << row;
    }
}

// On easy, the door does nothing in states door seen and key fled.
TEST_F(Level1, EasyDoorIdleBeforeSecondFlight) {
    start_with(0, 1);
    EXPECT_FALSE(play(case1, to_door + "d"
                                       "a"));
    EXPECT_EQ(last_frame().row_text(0), "你没有钥匙打不开门,钥匙就在地图的某个角落,加油!");
    // Key fled: from (1, 8) back to the door, clear of (6, 1).
    EXPECT_FALSE(play(case1, to_door + door_to_key1 +
                                 "ssss"
                                 "ss"
                                 "aaa"
                                 "s"
                                 "aaaa"));
    EXPECT_EQ(last_frame().row_text(0), "钥匙:我先溜了,再见~~~");
    EXPECT_EQ(last_frame().row_text(10), "墙我" + sp(4) + "墙墙墙墙");
}

// On normal the first step onto the door throws the player to (7, 5) with
// the key at (1, 8).
TEST_F(Level1, NormalDoorThrowsBack) {
    start_with(0, 2);
    play(case1, to_door);
    const screen& s = last_frame();
    EXPECT_EQ(s.row_text(0), "你没有钥匙打不开门,钥匙就在地图的某个角落,加油!");
    EXPECT_EQ(s.row_text(3), "墙" + sp(7) + "钥墙");
    EXPECT_EQ(s.row_text(9), "墙墙墙墙墙我" + sp(3) + "墙");
    EXPECT_EQ(s.row_text(10), "墙门" + sp(4) + "墙墙墙墙");
}

struct ending_case {
    int diff;
    std::string keys;
    const char* story;
    const char* prompt;  // nullptr: a win with no prompt and no wait
};

// Every ending on every difficulty where it exists: the screen is cleared,
// the story typed, and a loss waits under its prompt; a win returns as soon
// as the story is typed.
TEST_F(Level1, Endings) {
    const char* const lose = "按任意键返回首页";
    const ending_case cases[] = {
        {1, key_flown_twice + key2_to_door, win_easy, nullptr},
        {2, to_door + straight_back, win_kick, nullptr},
        {3, to_door + straight_back, win_kick, nullptr},
        {1, key_caught + key3_to_door, brother, lose},
        {2, key_caught + key3_to_door, brother, lose},
        {3, key_caught + key3_to_door, brother, lose},
        {2, key_flown_twice + key2_to_door, no_key, lose},
        {3, key_flown_twice + key2_to_door, no_key, lose},
    };
    for (const auto& ec : cases) {
        start_with(1, ec.diff);
        std::string where = std::string(ec.story).substr(0, 30) + " " + std::to_string(ec.diff);
        if (ec.prompt == nullptr) {
            ASSERT_TRUE(play(case1, ec.keys)) << where;
            EXPECT_EQ(con().pauses(), static_cast<long long>(ec.keys.size())) << where;
            EXPECT_EQ(con().current().text(), layout(ec.story)) << where;
        } else {
            ASSERT_FALSE(play(case1, ec.keys)) << where;
            EXPECT_EQ(last_frame().text(), layout(ec.story) + "\n\n" + ec.prompt) << where;
            EXPECT_TRUE(play(case1, ec.keys + " ")) << where;
        }
    }
}

// On normal, a turn that ends in row 6 or column 6 loses the direct return
// for good: the door then does nothing, and the hunt ends in the no-key loss.
TEST_F(Level1, NormalDirectReturnLost) {
    for (std::string detour : {"w"
                               "s",
                               "d"
                               "a"}) {
        start_with(0, 2);
        EXPECT_FALSE(play(case1, to_door + detour + straight_back)) << detour;
        EXPECT_EQ(last_frame().row_text(10), "墙我" + sp(4) + "墙墙墙墙") << detour;
        EXPECT_EQ(last_frame().row_text(0), "你没有钥匙打不开门,钥匙就在地图的某个角落,加油!");
        play(case1, to_door + detour + straight_back + door_to_key1 + key1_to_key2 + key2_to_door);
        EXPECT_EQ(last_frame().text(), layout(no_key) + "\n\n按任意键返回首页") << detour;
        EXPECT_EQ(cs[1], 0);
    }
}

// D and A held together move right and back in one turn; crossing column 6
// that way ends the turn outside it, so the direct return still wins.
TEST_F(Level1, ChordRightAndBack) {
    start_with(0, 2);
    play(case1, to_door + chord("DA"));
    EXPECT_EQ(last_frame().row_text(9), "墙墙墙墙墙我" + sp(3) + "墙");
    EXPECT_TRUE(play(case1, to_door + chord("DA") + straight_back));
    EXPECT_EQ(con().current().text(), layout(win_kick));
}

// The first clear raises cs[1] to 1 and writes the save code; a later win
// and every loss write nothing.
TEST_F(Level1, FirstClearUpdate) {
    start_with(0, 2);
    ASSERT_TRUE(play(case1, to_door + straight_back));
    EXPECT_EQ(cs[1], 1);
    std::string code;
    ASSERT_TRUE(saved(&code));
    EXPECT_EQ(code, out(0, 1, ac));
    EXPECT_EQ(code.substr(1), "a0n");

    std::filesystem::remove_all(dir() / "file");
    ASSERT_TRUE(play(case1, to_door + straight_back));
    EXPECT_EQ(cs[1], 1);
    EXPECT_FALSE(saved());

    start_with(0, 1);
    ASSERT_TRUE(play(case1, key_caught + key3_to_door + " "));
    EXPECT_EQ(cs[1], 0);
    EXPECT_FALSE(saved());

    start_with(3, 1);
    ASSERT_TRUE(play(case1, key_flown_twice + key2_to_door));
    EXPECT_EQ(cs[1], 3);
    EXPECT_FALSE(saved());
}

// A first clear whose save fails keeps the failure line and the code on
// screen until a key is pressed, instead of the menu wiping it at once.
TEST_F(Level1, FailedSaveWaitsForAKey) {
    std::ofstream(dir() / "file") << "not a folder";
    start_with(0, 2);
    EXPECT_FALSE(play(case1, to_door + straight_back));
    EXPECT_EQ(cs[1], 1);
    const screen& s = last_frame();
    EXPECT_TRUE(s.contains(out(0, 1, ac))) << s.text();
    EXPECT_TRUE(s.contains("恭喜解锁第二关:千万别手欠!"));
    EXPECT_TRUE(play(case1, to_door + straight_back + " "));
}

// The intro plays while the level is not cleared and stories are on, with
// the prompt right under the story's closing empty line.
TEST_F(Level1, Intro) {
    const std::string intro =
        "你重重摔落在地上,你环顾四周,发现自己身处在一个黑暗且潮湿的通道中 "
        "你不禁联想到这几天电视播报的人口失踪案件,警方目前没有找到任何线索 "
        "你根本记不清你是怎么来到这里的,不管如何,你打算先从这里出去 "
        "殊不知,你将会在这个亿--点都不坑的矩阵里找到一个惊天的秘密...... ";
    start_with(0, 2, 0);
    play(case1, "");
    EXPECT_EQ(last_frame().text(), layout(intro) + "\n按任意键继续游戏");
    EXPECT_EQ(last_frame().color_at(5, 0), 7);
    play(case1, " ");
    EXPECT_EQ(last_frame().row_text(0), "尝试着使用W,A,S,D控制角色进入大门吧!");

    for (auto [progress, hide] : {std::pair{1, 0}, std::pair{0, 1}}) {
        start_with(progress, 2, hide);
        play(case1, "");
        EXPECT_EQ(con().pauses(), 1);
        EXPECT_EQ(last_frame().row_text(0), "尝试着使用W,A,S,D控制角色进入大门吧!");
    }
}

// A second attempt starts from the pristine map, whatever the first one
// did to its working copy.
TEST_F(Level1, SecondAttemptStartsFresh) {
    start_with(0, 1);
    play(case1, "");
    const screen fresh = last_frame();
    play(case1, key_flown_twice);
    ASSERT_TRUE(last_frame().contains("钥"));
    play(case1, "");
    EXPECT_TRUE(last_frame() == fresh);
}

// A key that is none of the level's redraws the same frame and changes nothing.
TEST_F(Level1, OtherKeysChangeNothing) {
    start_with(0, 2);
    play(case1, "ss");
    const screen before = last_frame();
    play(case1,
         "ss"
         "x"
         "4"
         " ");
    EXPECT_TRUE(last_frame() == before);
    EXPECT_EQ(con().pauses(), 6);
}

}  // namespace
}  // namespace mzq::test
