// Level 5, "天黑请闭眼": darkness and sight, the torch and the key, the
// monster's waking and chase, and the endings, played on the scripted console.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chapter1/chapter1.h"
#include "save/save_code.h"
#include "text/text.h"
#include "unit/maze_script.h"
#include "unit/play.h"

namespace mzq::test {
namespace {

// Routes on the map, in the notation of keys().
const std::string to_torch = "sssdddssssaaa";           // (8, 1)
const std::string torch_to_key = "dddwwwwwdddwwddd";    // (1, 10)
const std::string key_to_corridor = "aaassdsdds";       // (5, 10): wakes it
const std::string start_to_corridor = "ddddddssdsdds";  // (5, 10), no torch
const std::string key_to_door_quietly = "aaassdsddwdwdwddddssssdddwwwdddddsssddwwddww";
// From (5, 10) with the monster awake, to the door before it catches up.
const std::string chase_to_door = "ddw(dw)d(ds)d(ds)(ds)(ds)d(dw)d(dw)(dw)dsdd(dw)d(dw)w";
// The same chase, turned so that the monster climbs column 28 through the door.
const std::string chase_erasing_door = "ddw(dw)d(ds)d(ds)(ds)(ds)d(dw)d(dw)(dw)dsddw(dw)ww";
// The same chase, ending next to the monster pinned in column 28 at (8, 28).
const std::string chase_to_right_border = "ddw(dw)d(ds)d(ds)(ds)(ds)d(dw)d(dw)(dw)dsd(ds)(ds)(ds)";

const std::string dark_row = repeat("??", 30);
const char* const chase_line = "你发现了一只怪物,怪物也发现了你...";
const char* const caught_text = "你被怪物抓住了\n过关失败\n\n按下任意键返回首页";
const char* const won_text =
    "在你的不懈努力下,终于找到了这个矩阵的出口\n你赶紧推开大门,耀眼的阳光瞬间穿透了整个矩阵\n"
    "你赶紧大步迈了出去...\n恭喜通关谜阵奇趣录v0.5所有关卡\n更多关卡正在赶来,敬请期待!\n\n"
    "按下任意键返回首页";

class Level5 : public play_test {
  protected:
    void SetUp() override {
        play_test::SetUp();
        cs[1] = 5;
        c[hide_story] = 1;
    }
    // Plays the level with a script in the notation of keys(); true when it
    // returned before the script ran out.
    bool play(const std::string& notation) { return play_test::play(case5, keys(notation)); }
    const screen& last() { return last_frame(); }
    // The ten grid rows of the last frame, below `status_rows` status lines.
    std::vector<std::string> grid(int status_rows) { return rows_of(last(), status_rows, 10); }
    // What the last frame shows for map cell (r, col): a glyph, "??" or two spaces.
    std::string cell(int status_rows, int r, int col) {
        const mzq::cell& left = last().at(status_rows + r, 2 * col);
        const mzq::cell& right = last().at(status_rows + r, 2 * col + 1);
        if (right.ch == 0) return utf8_encode(left.ch);  // a wide glyph
        return utf8_encode(left.ch) + utf8_encode(right.ch);
    }
};

// The first turn: no status line, and only the 3 x 3 square around the
// player is drawn; everything else is grey "??".
TEST_F(Level5, FirstFrameSeesRadiusOne) {
    ASSERT_FALSE(play(""));
    std::vector<std::string> want(10, dark_row);
    want[0] = "墙墙墙" + repeat("??", 27);
    want[1] = "墙我  " + repeat("??", 27);
    want[2] = "墙  墙" + repeat("??", 27);
    EXPECT_EQ(grid(0), want);
    EXPECT_EQ(last().color_at(0, 0), 10);
    EXPECT_EQ(last().color_at(1, 2), 7);
    EXPECT_EQ(last().color_at(0, 6), 8);
    EXPECT_EQ(last().color_at(9, 58), 8);
}

// The torch: the next draw shows its two magenta lines and a 7 x 7 square.
TEST_F(Level5, TorchWidensSightToThree) {
    ASSERT_FALSE(play(to_torch));
    EXPECT_EQ(rows_of(last(), 0, 2), (std::vector<std::string>{"你拾取了道具:手电筒x1",
                                                               "你可以看到更大范围内的物品了..."}));
    EXPECT_EQ(last().color_at(0, 0), 13);
    std::vector<std::string> want(10, dark_row);
    const std::string rest = repeat("??", 25);
    want[5] = "墙  墙    " + rest;
    want[6] = "墙墙      " + rest;
    want[7] = "墙墙墙墙  " + rest;
    want[8] = "墙我      " + rest;
    want[9] = "墙墙墙墙墙" + rest;
    EXPECT_EQ(grid(2), want);
}

// Only the final cell of a turn counts: S+W from (4, 10) passes (5, 10) and
// comes back, and the monster sleeps on.
TEST_F(Level5, CrossedCorridorDoesNotWake) {
    const std::string to_above = start_to_corridor.substr(0, start_to_corridor.size() - 1);
    ASSERT_FALSE(play(to_above + "(sw)x"));
    EXPECT_EQ(last().row_text(0), dark_row);  // no status line, sight 1
    EXPECT_EQ(last().row_text(4), repeat("??", 9) + "  我墙" + repeat("??", 18));
}

// The torch puts the key "钥" (dark yellow) on (1, 10); taking it shows the
// dark yellow key lines and opens the wall below the door.
TEST_F(Level5, KeyOpensTheDoorWall) {
    ASSERT_FALSE(play(to_torch + torch_to_key.substr(0, torch_to_key.size() - 1)));
    EXPECT_EQ(cell(2, 1, 10), "钥");
    EXPECT_EQ(last().color_at(3, 20), 6);
    ASSERT_FALSE(play(to_torch + torch_to_key));
    EXPECT_EQ(rows_of(last(), 0, 2),
              (std::vector<std::string>{"你拾取了道具:钥匙x1", "快去寻找通关的大门吧!"}));
    EXPECT_EQ(last().color_at(0, 0), 6);
    EXPECT_EQ(cell(2, 1, 10), "我");
}

// Torch, key and door without entering the corridor: the monster never
// moves, the won ending has its own layout, ac is left alone, and a first
// clear raises cs[1] to 5 only after the last key press.
TEST_F(Level5, QuietRunToTheDoor) {
    cs[1] = 4;
    coin = 120;
    const std::string run = to_torch + torch_to_key + key_to_door_quietly;
    ASSERT_FALSE(play(run));
    EXPECT_EQ(last().text(), won_text);
    EXPECT_EQ(last().color_at(3, 0), 14);
    EXPECT_EQ(last().color_at(6, 0), 7);
    EXPECT_EQ(cs[1], 4);  // not before the key press
    EXPECT_FALSE(saved());
    for (const auto& f : con().frames()) EXPECT_FALSE(f.contains(chase_line));

    ASSERT_TRUE(play(run + "x"));
    EXPECT_EQ(cs[1], 5);
    EXPECT_EQ(ac[1], 0);
    std::string code;
    ASSERT_TRUE(saved(&code));
    EXPECT_EQ(code, out(120, 5, ac));

    std::filesystem::remove(dir() / "file" / "userdata.txt");
    ASSERT_TRUE(play(run + "x"));
    EXPECT_FALSE(saved());
}

// Ending a turn on (5, 10) wakes the monster after its step would have
// come: the next draw shows the chase line, sight 5 and the monster still on
// (8, 10); its first step comes in the turn after.
TEST_F(Level5, WakingAfterTheMonsterStep) {
    ASSERT_FALSE(play(start_to_corridor));
    EXPECT_EQ(last().row_text(0), chase_line);
    EXPECT_EQ(last().color_at(0, 0), 13);
    const std::string left = repeat("??", 5), right = repeat("??", 14);
    std::vector<std::string> want = {
        left + "墙墙墙墙墙墙墙墙墙墙墙" + right, left + "            墙        " + right,
        left + "墙墙  墙墙墙    墙墙  " + right, left + "        墙    墙  墙  " + right,
        left + "墙墙        墙    墙  " + right, left + "墙墙    墙我墙    墙  " + right,
        left + "墙墙    墙  墙  墙墙  " + right, left + "墙墙墙墙    墙墙墙墙墙" + right,
        left + "墙墙      怪墙    墙  " + right, left + "墙墙墙墙墙墙墙墙墙墙墙" + right,
    };
    EXPECT_EQ(grid(1), want);
    EXPECT_EQ(last().color_at(9, 20), 7);  // the monster is white

    ASSERT_FALSE(play(start_to_corridor + "x"));
    want[6] = left + "墙墙    墙怪墙  墙墙  " + right;
    want[8] = left + "墙墙        墙    墙  " + right;
    EXPECT_EQ(grid(1), want);
}

// The monster moves two cells a turn, so on an odd row or column the player
// is jumped over again and again and never caught.
TEST_F(Level5, OddRowIsJumpedOver) {
    ASSERT_FALSE(play(start_to_corridor + "xxxxxx"));
    EXPECT_EQ(cell(1, 4, 10), "怪");  // above the player after six steps
    EXPECT_EQ(cell(1, 5, 10), "我");
    EXPECT_EQ(cell(1, 6, 10), "  ");
    ASSERT_FALSE(play(start_to_corridor + "xxxxxxx"));
    EXPECT_EQ(cell(1, 4, 10), "  ");  // and below after seven
    EXPECT_EQ(cell(1, 5, 10), "我");
    EXPECT_EQ(cell(1, 6, 10), "怪");

    // on (4, 9), odd column: the monster hops between (4, 10) and (4, 8)
    ASSERT_FALSE(play(start_to_corridor + "waxxx"));
    EXPECT_EQ(grid(1)[4], repeat("??", 4) + "  墙墙  怪我  墙    墙" + repeat("??", 15));
    ASSERT_FALSE(play(start_to_corridor + "waxxxx"));
    EXPECT_EQ(grid(1)[4], repeat("??", 4) + "  墙墙    我怪墙    墙" + repeat("??", 15));
}

// On a cell with even row and column the monster lands on the player.
TEST_F(Level5, CaughtOnAnEvenCell) {
    cs[1] = 4;
    ASSERT_FALSE(play(start_to_corridor + "wx"));
    EXPECT_EQ(last().text(), caught_text);
    ASSERT_TRUE(play(start_to_corridor + "wxx"));
    EXPECT_EQ(cs[1], 4);
    EXPECT_FALSE(saved());
}

// A player who ends a turn on the monster's cell is not caught: it steps two
// columns right, erasing the wall it crosses.
TEST_F(Level5, PlayerOnTheMonsterIsNotCaught) {
    ASSERT_FALSE(play(start_to_corridor + "ds"));
    EXPECT_EQ(grid(1)[6], repeat("??", 5) + "墙墙    墙我  怪墙墙  " + repeat("??", 14));
}

// Reaching the door during the chase wins and earns "极限拉扯I" (ac[1]),
// set before the first-clear update so that the saved code carries it; a
// later clear keeps it in memory and writes nothing.
TEST_F(Level5, ChaseWinEarnsAchievement) {
    const std::string run = to_torch + torch_to_key + key_to_corridor + chase_to_door;
    cs[1] = 4;
    ASSERT_FALSE(play(run));
    EXPECT_EQ(last().text(), won_text);
    EXPECT_EQ(ac[1], 1);
    ASSERT_TRUE(play(run + "x"));
    std::string code;
    ASSERT_TRUE(saved(&code));
    const std::int32_t both[2] = {0, 1};
    EXPECT_EQ(code, out(0, 5, both));

    std::filesystem::remove(dir() / "file" / "userdata.txt");
    ac[1] = 0;
    ASSERT_TRUE(play(run + "x"));
    EXPECT_EQ(ac[1], 1);
    EXPECT_EQ(ac[0], 0);
    EXPECT_FALSE(saved());
}

// The monster erases the door when it climbs through it; standing on that
// cell then wins nothing, and the level ends only by being caught.
TEST_F(Level5, ErasedDoorCannotBeWon) {
    const std::string run = to_torch + torch_to_key + key_to_corridor + chase_erasing_door;
    ASSERT_FALSE(play(run));
    EXPECT_EQ(cell(1, 0, 28), "怪");
    EXPECT_EQ(cell(1, 1, 28), "  ");
    ASSERT_FALSE(play(run + "sd(dw)"));
    EXPECT_EQ(cell(1, 1, 28), "我");  // on the door's cell, still playing
    ASSERT_FALSE(play(run + "sd(dw)ds"));
    EXPECT_EQ(last().text(), caught_text);
}

// Past the last column: the monster in column 28 never leaves the map. A
// player who steps onto it there is caught, since it cannot step away.
TEST_F(Level5, MonsterStaysInsideTheRightBorder) {
    const std::string run = to_torch + torch_to_key + key_to_corridor + chase_to_right_border;
    ASSERT_FALSE(play(run));
    EXPECT_EQ(cell(1, 8, 28), "怪");
    EXPECT_EQ(cell(1, 7, 27), "我");
    ASSERT_FALSE(play(run + "(ds)"));
    EXPECT_EQ(last().text(), caught_text);
}

// The intro: the story, an empty line and the continue prompt; a cleared
// level shows none.
TEST_F(Level5, Intro) {
    cs[1] = 4;
    c[hide_story] = 0;
    ASSERT_FALSE(play("x"));
    const std::string intro = con().frames()[0].text();
    EXPECT_NE(intro.find("你只能尽可能快地离开了...\n\n按任意键继续游戏"), std::string::npos);
    EXPECT_EQ(con().frames()[1].row_text(0), "墙墙墙" + repeat("??", 27));
}

// A second start plays from the pristine map: the torch taken before lies
// on (8, 1) again, and the monster is back on (8, 10).
TEST_F(Level5, SecondStartFromPristineMap) {
    ASSERT_FALSE(play(to_torch + torch_to_key + key_to_corridor + "wx"));
    ASSERT_FALSE(play(to_torch.substr(0, to_torch.size() - 1)));
    EXPECT_EQ(last().row_text(0).substr(0, 6), "??????");
    EXPECT_EQ(cell(0, 8, 1), "电");
}

}  // namespace
}  // namespace mzq::test
