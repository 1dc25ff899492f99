// Level 5, "天黑请闭眼": darkness and sight, the torch and the key, the
// monster's waking and chase, and the endings, played on the scripted console.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "chapter1/chapter1.h"
#include "save/save_code.h"
#include "support/level_screens.h"
#include "unit/play.h"

namespace mzq::test {
namespace {

using namespace routes::level5;

const char* const torch_lines = "你拾取了道具:手电筒x1\n你可以看到更大范围内的物品了...";
const char* const key_lines = "你拾取了道具:钥匙x1\n快去寻找通关的大门吧!";
const char* const chase_line = "你发现了一只怪物,怪物也发现了你...";
const char* const home_prompt = "按下任意键返回首页";

// The map once the torch is taken: the key on (1, 10).
grid_picture torch_taken() {
    return level5_map().floor(8, 1).set(1, 10, "钥");
}

// The long chases from the corridor, where the player sees them: the torch
// and the key taken, the wall below the door open, and the walls that the
// monster crossed on its way along row 6, up column 22 and along row 4 to
// (4, 26) erased.
grid_picture after_the_chase_began() {
    return level5_map()
        .floor(8, 1)
        .floor(1, 10)
        .floor(2, 28)
        .floor(8, 10)
        .floor(6, 22)
        .floor(5, 22)
        .floor(4, 22)
        .floor(4, 23)
        .floor(4, 25);
}
// Then up column 26, along row 2 and up column 28 through the door.
grid_picture through_the_door() {
    return after_the_chase_began().floor(2, 27).floor(1, 28);
}

const frame caught = story_frame("你被怪物抓住了 过关失败", home_prompt);

// The escape's own layout: the story, the chapter's closing lines in bright
// yellow, an empty line, the prompt.
frame won() {
    frame f = story_lines(
        "在你的不懈努力下,终于找到了这个矩阵的出口 你赶紧推开大门,耀眼的阳光瞬间穿透了整个矩阵 "
        "你赶紧大步迈了出去...");
    for (shown_line& l :
         lines_of("恭喜通关谜阵奇趣录v0.5所有关卡\n更多关卡正在赶来,敬请期待!", 14)) {
        f.push_back(l);
    }
    f.emplace_back("", 7);
    f.emplace_back(home_prompt, 7);
    return f;
}

class Level5 : public play_test {
  protected:
    void SetUp() override {
        play_test::SetUp();
        start_with(5, normal);
    }
    // Plays the level; true when it returned before the script ran out.
    bool play(const std::string& notation) { return play_test::play(case5, notation); }
};

// The first turn: no status line, and only the 3 x 3 square around the
// player is drawn; everything else is grey "??".
TEST_F(Level5, FirstFrameSeesRadiusOne) {
    ASSERT_FALSE(play(""));
    EXPECT_TRUE(shows(last_frame(), above({}, in_sight(level5_map(), 1, 1, 1))));
}

// The torch: the next draw shows its two magenta lines and a 7 x 7 square.
TEST_F(Level5, TorchWidensSightToThree) {
    ASSERT_FALSE(play(to_torch));
    EXPECT_TRUE(
        shows(last_frame(), above(lines_of(torch_lines, 13), in_sight(torch_taken(), 8, 1, 3))));
}

// Only the final cell of a turn counts: S+W from (4, 10) passes (5, 10) and
// comes back, and the monster sleeps on.
TEST_F(Level5, CrossedCorridorDoesNotWake) {
    const std::string to_above = start_to_corridor.substr(0, start_to_corridor.size() - 1);
    ASSERT_FALSE(play(to_above + "(sw)x"));
    EXPECT_TRUE(shows(last_frame(), above({}, in_sight(level5_map(), 4, 10, 1))));
}

// The torch puts the key "钥" (dark yellow) on (1, 10); taking it shows the
// dark yellow key lines and opens the wall below the door.
TEST_F(Level5, KeyOpensTheDoorWall) {
    ASSERT_FALSE(play(to_torch + torch_to_key.substr(0, torch_to_key.size() - 1)));
    EXPECT_TRUE(
        shows(last_frame(), above(lines_of(torch_lines, 13), in_sight(torch_taken(), 1, 9, 3))));
    ASSERT_FALSE(play(to_torch + torch_to_key));
    const grid_picture key_taken = level5_map().floor(8, 1).floor(2, 28);
    EXPECT_TRUE(shows(last_frame(), above(lines_of(key_lines, 6), in_sight(key_taken, 1, 10, 3))));
}

// Torch, key and door without entering the corridor: the monster never
// moves, the won ending has its own layout, ac is left alone, and a first
// clear raises cs[1] to 5 only after the last key press.
TEST_F(Level5, QuietRunToTheDoor) {
    cs[1] = 4;
    coin = 120;
    const std::string run = to_torch + torch_to_key + key_to_door_quietly;
    ASSERT_FALSE(play(run));
    EXPECT_TRUE(shows(last_frame(), won()));
    EXPECT_EQ(cs[1], 4);  // not before the key press
    EXPECT_FALSE(saved());
    for (const auto& f : con().frames()) EXPECT_FALSE(f.contains(chase_line));

    ASSERT_TRUE(play(quiet_win));
    EXPECT_EQ(cs[1], 5);
    EXPECT_EQ(ac[1], 0);
    std::string code;
    ASSERT_TRUE(saved(&code));
    EXPECT_EQ(code, out(120, 5, ac));

    std::filesystem::remove(dir() / "file" / "userdata.txt");
    ASSERT_TRUE(play(quiet_win));
    EXPECT_FALSE(saved());
}

// Ending a turn on (5, 10) wakes the monster after its step would have
// come: the next draw shows the chase line, sight 5 and the monster still on
// (8, 10); its first step comes in the turn after.
TEST_F(Level5, WakingAfterTheMonsterStep) {
    ASSERT_FALSE(play(start_to_corridor));
    EXPECT_TRUE(
        shows(last_frame(), above(lines_of(chase_line, 13), in_sight(level5_map(), 5, 10, 5))));

    ASSERT_FALSE(play(start_to_corridor + "x"));
    const grid_picture stepped = level5_map().floor(8, 10).set(6, 10, "怪");
    EXPECT_TRUE(shows(last_frame(), above(lines_of(chase_line, 13), in_sight(stepped, 5, 10, 5))));
}

// The monster moves two cells a turn, so on an odd row or column the player
// is jumped over again and again and never caught.
TEST_F(Level5, OddRowIsJumpedOver) {
    const frame chase = lines_of(chase_line, 13);
    // on (5, 10): the monster hops between (6, 10) and (4, 10)
    ASSERT_FALSE(play(start_to_corridor + "xxxxxx"));
    EXPECT_TRUE(
        shows(last_frame(),
              above(chase, in_sight(level5_map().floor(8, 10).set(4, 10, "怪"), 5, 10, 5))));
    ASSERT_FALSE(play(start_to_corridor + "xxxxxxx"));
    EXPECT_TRUE(
        shows(last_frame(),
              above(chase, in_sight(level5_map().floor(8, 10).set(6, 10, "怪"), 5, 10, 5))));

    // on (4, 9), odd column: the monster hops between (4, 10) and (4, 8)
    ASSERT_FALSE(play(start_to_corridor + "waxxx"));
    EXPECT_TRUE(shows(last_frame(),
                      above(chase, in_sight(level5_map().floor(8, 10).set(4, 8, "怪"), 4, 9, 5))));
    ASSERT_FALSE(play(start_to_corridor + "waxxxx"));
    EXPECT_TRUE(shows(last_frame(),
                      above(chase, in_sight(level5_map().floor(8, 10).set(4, 10, "怪"), 4, 9, 5))));
}

// On a cell with even row and column the monster lands on the player.
TEST_F(Level5, CaughtOnAnEvenCell) {
    cs[1] = 4;
    ASSERT_FALSE(play(start_to_corridor + "wx"));
    EXPECT_TRUE(shows(last_frame(), caught));
    ASSERT_TRUE(play(start_to_corridor + "wxx"));
    EXPECT_EQ(cs[1], 4);
    EXPECT_FALSE(saved());
}

// A player who ends a turn on the monster's cell is not caught: it steps two
// columns right, erasing the wall it crosses.
TEST_F(Level5, PlayerOnTheMonsterIsNotCaught) {
    ASSERT_FALSE(play(start_to_corridor + "ds"));
    const grid_picture stepped = level5_map().floor(8, 10).floor(6, 11).set(6, 12, "怪");
    EXPECT_TRUE(shows(last_frame(), above(lines_of(chase_line, 13), in_sight(stepped, 6, 10, 5))));
}

// Reaching the door during the chase wins and earns "极限拉扯I" (ac[1]),
// set before the first-clear update so that the saved code carries it; a
// later clear keeps it in memory and writes nothing.
TEST_F(Level5, ChaseWinEarnsAchievement) {
    cs[1] = 4;
    ASSERT_FALSE(play(to_torch + torch_to_key + key_to_corridor + chase_to_door));
    EXPECT_TRUE(shows(last_frame(), won()));
    EXPECT_EQ(ac[1], 1);
    ASSERT_TRUE(play(chase_win));
    std::string code;
    ASSERT_TRUE(saved(&code));
    const std::int32_t both[2] = {0, 1};
    EXPECT_EQ(code, out(0, 5, both));

    std::filesystem::remove(dir() / "file" / "userdata.txt");
    ac[1] = 0;
    ASSERT_TRUE(play(chase_win));
    EXPECT_EQ(ac[1], 1);
    EXPECT_EQ(ac[0], 0);
    EXPECT_FALSE(saved());
}

// The monster erases the door when it climbs through it; standing on that
// cell (the player on (1, 28), the monster stepped to (0, 26)) then wins
// nothing, and the level ends only by being caught.
TEST_F(Level5, ErasedDoorCannotBeWon) {
    const std::string run = to_torch + torch_to_key + key_to_corridor + chase_erasing_door;
    ASSERT_FALSE(play(run));
    EXPECT_TRUE(shows(
        last_frame(),
        above(lines_of(chase_line, 13), in_sight(through_the_door().set(0, 28, "怪"), 1, 26, 5))));
    ASSERT_FALSE(play(run + "sd(dw)"));
    EXPECT_TRUE(shows(last_frame(),
                      above(lines_of(chase_line, 13),
                            in_sight(through_the_door().floor(0, 28).set(0, 26, "怪"), 1, 28, 5))));
    ASSERT_FALSE(play(run + "sd(dw)ds"));
    EXPECT_TRUE(shows(last_frame(), caught));
}

// Past the last column: the monster on (8, 28), down column 28 from (6, 28),
// never leaves the map. A player who steps onto it there is caught, since it
// cannot step away.
TEST_F(Level5, MonsterStaysInsideTheRightBorder) {
    const std::string run = to_torch + torch_to_key + key_to_corridor + chase_to_right_border;
    ASSERT_FALSE(play(run));
    EXPECT_TRUE(
        shows(last_frame(),
              above(lines_of(chase_line, 13),
                    in_sight(after_the_chase_began().floor(6, 28).set(8, 28, "怪"), 7, 27, 5))));
    ASSERT_FALSE(play(run + "(ds)"));
    EXPECT_TRUE(shows(last_frame(), caught));
}

// The intro: the story, an empty line and the continue prompt; a cleared
// level shows none.
TEST_F(Level5, Intro) {
    cs[1] = 4;
    c[hide_story] = 0;
    ASSERT_FALSE(play(" "));
    EXPECT_TRUE(shows(con().frames()[0], story_frame(level5::intro, continue_prompt)));
    EXPECT_TRUE(shows(con().frames()[1], above({}, in_sight(level5_map(), 1, 1, 1))));
}

// A second start plays from the pristine map: the torch taken before lies
// on (8, 1) again, and the monster is back on (8, 10).
TEST_F(Level5, SecondStartFromPristineMap) {
    ASSERT_FALSE(play(to_torch + torch_to_key + key_to_corridor + "wx"));
    ASSERT_FALSE(play(to_torch.substr(0, to_torch.size() - 1)));
    EXPECT_TRUE(shows(last_frame(), above({}, in_sight(level5_map(), 8, 2, 1))));
}

}  // namespace
}  // namespace mzq::test
