// Level 2, "千万别手欠!": three rules and the tricks that pass them, played
// through their endings.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "save/save_code.h"
#include "support/level_screens.h"
#include "unit/play.h"

namespace mzq::test {
namespace {

using Level2 = play_test;
using namespace routes::level2;
using namespace level2;

const char* const continue_prompt_text = "按任意键继续游戏";
const char* const back_to_home = "按任意键回到首页";

const char* const wall =
    "因为第一次的成功,你得意极了,以为自己学会了穿墙术 "
    "你猛地撞向矩阵的墙壁,墙壁质量巨好,你疼的呜哇乱叫";
const char* const illusion =
    "你想起了在家里打游戏玩坑图时的情景,每次都被幻象方块坑到 "
    "你试图穿越方块,你成功了, 你在地图的另一个地方出现......";
const char* const paint =
    "你自以为发现了一面假墙,你十分兴奋,一头撞了上去 "
    "你的头上鼓起了一个大包,你仔细一看, 发现这面墙上只是涂了一层荧光涂料......";
const char* const anti_cheat =
    "你试图开指令过关,没想到作者开了防作弊系统 "
    "看来这个办法是行不通了,你只能另寻他路...... 作者:哈哈,没想到吧!";
const char* const kill_story =
    "你觉得作者太玩不起了,干脆输入了/kill,没想到这个指令生效了 "
    "你赶紧在门前面设置了重生点,你被瞬间传送到门前 但新的规则却给了你1000点暴击......";
const char* const spring =
    "你因为通过了规则1感到得意,你试图打破规则向右走,你认为规则很菜, "
    "却发现你的面前出现了一个弹簧,你被弹飞了起来,变成了一只自由的小鸟 过关失败";
const char* const spikes =
    "你试图打破规则向左走,你认为规则很菜, "
    "却忘记了在谜阵奇趣录v2.5.0里的惨痛经历 你被突然出现的尖刺扎成了刺猬 过关失败";
const char* const bounce =
    "作为一个勇士,你用尽全身力气朝门撞去,但门的弹性很好 "
    "你以卡波不能理解的角度在矩阵中咕噜噜回旋 过关失败";
const char* const door_win =
    "作为一个细心的小盆友,你发现规则的颜色不对! 你用尽全身力气朝门撞去,果然, "
    "门以卡波不能理解的角度在矩阵中咕噜噜回旋 你赶紧跑了出去 已解锁第三关:我的密码!";
const char* const hole_win = "你发现墙上有一个洞,你钻了过去,眼前豁然开朗 已解锁第三关:我的密码!";

// A story interlude's screen: the story, an empty line, the prompt.
frame interlude(const char* story) {
    return story_frame(story, continue_prompt_text);
}

// The map once task 1 is passed: easy's jump walls (8, 1) up behind the player.
grid_picture map2_after_task1(difficulty_level d) {
    grid_picture g = level2_map(d);
    if (d == easy) g.set(8, 1, "墙");
    return g;
}

// The route that reaches task 2 on each difficulty.
const std::string& to_task2(difficulty_level d) {
    return d == easy ? task1_easy : task1_normal;
}

// The grid that carries the first rule's tricks, at the start of each
// difficulty.
TEST_F(Level2, GridByDifficulty) {
    for (difficulty_level d : {easy, normal, hard}) {
        start_with(1, d);
        play(case2, "");
        EXPECT_TRUE(shows(last_frame(), maze_turn(task1_line, level2_map(d).player(1, 1))))
            << static_cast<int>(d);
    }
}

// The status line follows the task; the third rule is dark red on hard.
TEST_F(Level2, StatusLines) {
    const struct {
        difficulty_level diff;
        std::string keys;
        const char* line;
        int attr;
        int row, col;  // where the player stands
    } cases[] = {
        {easy, task1_easy, task2_line, 13, 9, 1},      {normal, task1_normal, task2_line, 13, 9, 1},
        {hard, task1_normal, task2_line, 13, 9, 1},    {easy, easy_task3, task3_line, 13, 9, 10},
        {normal, normal_task3, task3_line, 13, 9, 10}, {hard, hard_task3, task3_line, 4, 9, 10},
    };
    for (const auto& sc : cases) {
        start_with(1, sc.diff);
        EXPECT_FALSE(play(case2, sc.keys));
        grid_picture grid = map2_after_task1(sc.diff).player(sc.row, sc.col);
        EXPECT_TRUE(shows(last_frame(), maze_turn(sc.line, grid, sc.attr))) << sc.keys;
    }
}

// The stories that pass or meet the first rule, each as an interlude.
TEST_F(Level2, FirstRuleStories) {
    const struct {
        difficulty_level diff;
        std::string keys;
        const char* story;
    } cases[] = {
        {easy, "w", illusion},
        {normal, "w", paint},
        {hard, "w", paint},
        {normal, "ssssssss", fake_walls},
        {hard, "ssssssss", fake_walls},
    };
    for (const auto& fc : cases) {
        start_with(1, fc.diff);
        play(case2, fc.keys);
        EXPECT_TRUE(shows(last_frame(), interlude(fc.story))) << fc.keys;
    }
    // The glowing paint leaves the player at the start, still in task 1.
    start_with(1, normal);
    play(case2, "w ");
    EXPECT_TRUE(shows(last_frame(), maze_turn(task1_line, level2_map(normal).player(1, 1))));
}

// The fake-wall story plays only for a turn that ends on (9, 1), not one
// that passes through it.
TEST_F(Level2, FakeWallsOnlyWhenLanding) {
    start_with(1, normal);
    play(case2, "sssssss(sw)");
    EXPECT_TRUE(shows(last_frame(), maze_turn(task1_line, level2_map(normal).player(8, 1))));
    EXPECT_EQ(con().last_frame_with("你发现了有几堵墙"), nullptr);
}

// On easy after the jump, the player is walled in at (9, 1): A and S tell
// the wall story without moving, W is blocked by the new wall, and only T
// (or the losing D) leads on.
TEST_F(Level2, EasyStuckAtLanding) {
    start_with(1, easy);
    const frame landed = maze_turn(task2_line, map2_after_task1(easy).player(9, 1));
    play(case2, task1_easy);
    EXPECT_TRUE(shows(last_frame(), landed));
    for (std::string key : {"a", "s"}) {
        play(case2, task1_easy + key);
        EXPECT_TRUE(shows(last_frame(), interlude(wall))) << key;
        play(case2, task1_easy + key + " ");
        EXPECT_TRUE(shows(last_frame(), landed)) << key;
    }
    play(case2, task1_easy + "w");
    EXPECT_TRUE(shows(last_frame(), landed));
    EXPECT_EQ(con().pauses(), 4);
}

// In task 2 on normal, S over free floor does nothing and A meets the wall
// story; the player can climb back up column 1, and /tp then keeps the row,
// landing on the wall cell (4, 10), which the player leaves by walking.
TEST_F(Level2, NormalTask2Moves) {
    start_with(1, normal);
    play(case2, task1_normal + "ws");
    EXPECT_TRUE(shows(last_frame(), maze_turn(task2_line, level2_map(normal).player(8, 1))));
    play(case2, task1_normal + "a");
    EXPECT_TRUE(shows(last_frame(), interlude(wall)));

    play(case2, task1_normal + "wwwwwt");
    EXPECT_TRUE(shows(last_frame(), interlude(tp_story)));
    play(case2, task1_normal + "wwwww" + tp);
    EXPECT_TRUE(shows(last_frame(), maze_turn(task3_line, level2_map(normal).player(4, 10))));
    play(case2, task1_normal + "wwwww" + tp + "w");
    EXPECT_TRUE(shows(last_frame(), maze_turn(task3_line, level2_map(normal).player(3, 10))));
}

// In task 2, D held with any other key loses at once: D is tested first.
TEST_F(Level2, Task2DWithAnyKeyLoses) {
    for (difficulty_level d : {easy, normal, hard}) {
        for (std::string keys : {"(da)", "(ds)", "(dw)", "(dt)", "(dk)"}) {
            start_with(1, d);
            EXPECT_FALSE(play(case2, to_task2(d) + keys)) << keys;
            EXPECT_TRUE(shows(last_frame(), story_frame(spring, back_to_home))) << keys;
        }
    }
}

// On hard T meets the anti-cheat story and changes nothing.
TEST_F(Level2, HardRefusesTp) {
    start_with(1, hard);
    play(case2, task1_normal + "t");
    EXPECT_TRUE(shows(last_frame(), interlude(anti_cheat)));
    play(case2, task1_normal + "t ");
    EXPECT_TRUE(shows(last_frame(), maze_turn(task2_line, level2_map(hard).player(9, 1))));
}

// /kill on hard fires when the turns with K, I, L held first stand at one,
// one and two, in any order and with several letters per turn; one letter
// too many makes it impossible. Easy and normal ignore the letters.
TEST_F(Level2, HardKill) {
    const struct {
        difficulty_level diff;
        std::string letters;
        bool fires;
    } cases[] = {
        {hard, "kill", true},     {hard, "lilk", true},       {hard, "(kil)l", true},
        {hard, "(kl)(il)", true}, {hard, "t kilt l", true},   {hard, "kkill", false},
        {hard, "lllki", false},   {hard, "(kil)(kl)", false}, {normal, "kill", false},
        {easy, "kill", false},
    };
    for (const auto& kc : cases) {
        SCOPED_TRACE(kc.letters);
        start_with(1, kc.diff);
        play(case2, to_task2(kc.diff) + kc.letters);
        if (kc.fires) {
            EXPECT_TRUE(shows(last_frame(), interlude(kill_story)));
            play(case2, to_task2(kc.diff) + kc.letters + " ");
            EXPECT_TRUE(
                shows(last_frame(), maze_turn(task3_line, level2_map(hard).player(9, 10), 4)));
        } else {
            EXPECT_TRUE(
                shows(last_frame(), maze_turn(task2_line, map2_after_task1(kc.diff).player(9, 1))));
            EXPECT_EQ(con().last_frame_with("/kill"), nullptr);
        }
    }
}

// On hard the hole is a wall: D at (9, 10) in task 3 does nothing.
TEST_F(Level2, HardHoleIsWall) {
    start_with(1, hard);
    play(case2, hard_task3);
    const screen before = last_frame();
    EXPECT_FALSE(play(case2, hard_task3 + "d"));
    EXPECT_TRUE(last_frame() == before);
}

// Every ending on every difficulty where it exists. Task 1 is lost by A
// even against a wall, and by D and A together.
TEST_F(Level2, Endings) {
    const char* const win = "通关成功,按任意键回到首页";
    const ending_case cases[] = {
        {easy, "a", spikes, back_to_home},
        {normal, "a", spikes, back_to_home},
        {hard, "a", spikes, back_to_home},
        {normal, "(da)", spikes, back_to_home},
        {easy, task1_easy + "d", spring, back_to_home},
        {normal, task1_normal + "d", spring, back_to_home},
        {hard, task1_normal + "d", spring, back_to_home},
        {easy, easy_task3 + "s", bounce, back_to_home},
        {normal, normal_task3 + "s", bounce, back_to_home},
        {normal, normal_task3 + "(sw)", bounce, back_to_home},  // the door is checked before W
        {hard, hard_task3 + "s", door_win, win},
        {easy, easy_task3 + "d", hole_win, nullptr},
        {normal, normal_task3 + "d", hole_win, nullptr},
        {normal, normal_task3 + "(ds)", hole_win, nullptr},
    };
    for (const auto& ec : cases) {
        start_with(2, ec.diff);
        expect_ending(case2, ec);
        EXPECT_EQ(cs[1], 2);
        EXPECT_FALSE(saved());
    }
}

// The first clear raises cs[1] from 1 to 2 and writes the code; on hard the
// update waits until the player has dismissed the winning story.
TEST_F(Level2, FirstClearUpdate) {
    start_with(1, normal);
    ASSERT_TRUE(play(case2, routes::level2::normal_win));
    EXPECT_EQ(con().pauses(), static_cast<long long>(routes::level2::normal_win.size()));
    EXPECT_EQ(cs[1], 2);
    std::string code;
    ASSERT_TRUE(saved(&code));
    EXPECT_EQ(code, out(0, 2, ac));
    std::filesystem::remove_all(dir() / "file");

    start_with(1, hard);
    EXPECT_FALSE(play(case2, hard_task3 + "s"));
    EXPECT_EQ(cs[1], 1);
    EXPECT_FALSE(saved());
    EXPECT_TRUE(play(case2, routes::level2::hard_win));
    EXPECT_EQ(cs[1], 2);
    EXPECT_TRUE(saved());
    std::filesystem::remove_all(dir() / "file");

    start_with(1, easy);
    EXPECT_TRUE(play(case2, easy_task3 + "s "));
    EXPECT_EQ(cs[1], 1);
    EXPECT_FALSE(saved());
}

// The intro has an empty line before its prompt; it shows only while the
// level is not cleared and stories are on.
TEST_F(Level2, Intro) {
    const frame start = maze_turn(task1_line, level2_map(normal).player(1, 1));
    start_with(1, normal, true);
    play(case2, "");
    EXPECT_TRUE(shows(last_frame(), interlude(level2::intro)));
    play(case2, " ");
    EXPECT_TRUE(shows(last_frame(), start));
    for (auto [progress, stories] : {std::pair{2, true}, std::pair{1, false}}) {
        start_with(progress, normal, stories);
        play(case2, "");
        EXPECT_EQ(con().pauses(), 1);
        EXPECT_TRUE(shows(last_frame(), start));
    }
}

// A second attempt starts from the pristine map: easy's jump walls (8, 1)
// up only in the attempt that made it.
TEST_F(Level2, SecondAttemptStartsFresh) {
    start_with(1, easy);
    play(case2, task1_easy);
    ASSERT_TRUE(shows(last_frame(), maze_turn(task2_line, map2_after_task1(easy).player(9, 1))));
    play(case2, "");
    EXPECT_TRUE(shows(last_frame(), maze_turn(task1_line, level2_map(easy).player(1, 1))));
}

}  // namespace
}  // namespace mzq::test
