// Level 2, "千万别手欠!": three rules and the tricks that pass them, played
// through their endings.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "save/save_code.h"
#include "unit/play.h"

namespace mzq::test {
namespace {

using Level2 = play_test;

// Grid row r is screen row r + 2. " " dismisses a story interlude; it is a
// key that no poll tests.
const std::string task1_easy = "w ";           // the look-alike wall: to (9, 1)
const std::string task1_normal = "ssssssss ";  // through the fake walls to (9, 1)
const std::string tp = "t ";                   // /tp: to (9, 10)
const std::string kill = "kill ";              // /kill on hard: to (9, 10)
// Task 3 reached at (9, 10), before the door.
const std::string easy_task3 = task1_easy + tp;
const std::string normal_task3 = task1_normal + tp;
const std::string hard_task3 = task1_normal + kill;

const char* const continue_prompt_text = "按任意键继续游戏";
const char* const lose = "按任意键回到首页";

const char* const wall =
    "因为第一次的成功,你得意极了,以为自己学会了穿墙术 "
    "你猛地撞向矩阵的墙壁,墙壁质量巨好,你疼的呜哇乱叫";
const char* const fake_walls =
    "你发现了有几堵墙的颜色不正常! "
    "你试着用手触摸它们,果然是空心的!你赶紧顺着他们钻了进去 "
    "你成功了,你来到了地图的另一个地方......";
const char* const illusion =
    "你想起了在家里打游戏玩坑图时的情景,每次都被幻象方块坑到 "
    "你试图穿越方块,你成功了, 你在地图的另一个地方出现......";
const char* const paint =
    "你自以为发现了一面假墙,你十分兴奋,一头撞了上去 "
    "你的头上鼓起了一个大包,你仔细一看, 发现这面墙上只是涂了一层荧光涂料......";
const char* const anti_cheat =
    "你试图开指令过关,没想到作者开了防作弊系统 "
    "看来这个办法是行不通了,你只能另寻他路...... 作者:哈哈,没想到吧!";
const char* const tp_story =
    "因为一直被坑,你非常气恼,打算开指令过关,没想到真成功了 "
    "你输入了/tp指令来到了门前 但新的规则却给了你1000点暴击......";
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
std::string interlude(const char* story) {
    return layout(story) + "\n\n" + continue_prompt_text;
}

const std::string task1_line = "任务1:不要向左走!";
const std::string task2_line = "任务2:不要向右走!";
const std::string task3_line = "任务3:不要进门!";

// The grid that carries the first rule's tricks: the look-alike "樯" in
// wall green, the fake walls dim green on normal and hard and real walls on
// easy, and the hole a look-alike except on hard.
TEST_F(Level2, GridByDifficulty) {
    const struct {
        int diff;
        std::string fake_row_colors, hole_row;
    } cases[] = {
        {1, "aaaaaaaaaa.a", "墙" + sp(10) + "樯"},
        {2, "a2aaaaaaaa.a", "墙" + sp(10) + "樯"},
        {3, "a2aaaaaaaa.a", "墙" + sp(10) + "墙"},
    };
    for (const auto& gc : cases) {
        start_with(1, gc.diff);
        play(case2, "");
        const screen& s = last_frame();
        EXPECT_EQ(s.row_text(0), task1_line);
        EXPECT_EQ(s.color_at(0, 0), 13);
        EXPECT_EQ(s.row_text(2), "墙樯墙墙墙墙墙墙墙墙墙墙");
        EXPECT_EQ(glyph_colors(s, 2, 12), "aaaaaaaaaaaa");
        EXPECT_EQ(s.row_text(3), "墙我" + sp(9) + "墙");
        for (int row : {4, 8}) {
            EXPECT_EQ(s.row_text(row), "墙墙墙墙墙墙墙墙墙墙" + sp(1) + "墙") << gc.diff;
            EXPECT_EQ(glyph_colors(s, row, 12), gc.fake_row_colors) << gc.diff;
        }
        EXPECT_EQ(s.row_text(11), gc.hole_row) << gc.diff;
        EXPECT_EQ(glyph_colors(s, 11, 12), "a..........a") << gc.diff;
        EXPECT_EQ(s.row_text(12), "墙墙墙墙墙墙墙墙墙墙门墙");
        EXPECT_EQ(glyph_colors(s, 12, 12), "aaaaaaaaaa9a");
    }
}

// The status line follows the task; the third rule is dark red on hard.
TEST_F(Level2, StatusLines) {
    const struct {
        int diff;
        std::string keys, line;
        int attr;
        std::string row9;
    } cases[] = {
        {1, task1_easy, task2_line, 13, "墙我" + sp(9) + "樯"},
        {2, task1_normal, task2_line, 13, "墙我" + sp(9) + "樯"},
        {3, task1_normal, task2_line, 13, "墙我" + sp(9) + "墙"},
        {1, easy_task3, task3_line, 13, "墙" + sp(9) + "我樯"},
        {2, normal_task3, task3_line, 13, "墙" + sp(9) + "我樯"},
        {3, hard_task3, task3_line, 4, "墙" + sp(9) + "我墙"},
    };
    for (const auto& sc : cases) {
        start_with(1, sc.diff);
        EXPECT_FALSE(play(case2, sc.keys));
        EXPECT_EQ(last_frame().row_text(0), sc.line) << sc.keys;
        EXPECT_EQ(last_frame().color_at(0, 0), sc.attr) << sc.keys;
        EXPECT_EQ(last_frame().row_text(11), sc.row9) << sc.keys;
    }
}

// The stories that pass or meet the first rule, each as an interlude.
TEST_F(Level2, FirstRuleStories) {
    const struct {
        int diff;
        std::string keys;
        const char* story;
    } cases[] = {
        {1, "w", illusion},          {2, "w", paint}, {3, "w", paint}, {2, "ssssssss", fake_walls},
        {3, "ssssssss", fake_walls},
    };
    for (const auto& fc : cases) {
        start_with(1, fc.diff);
        play(case2, fc.keys);
        EXPECT_EQ(last_frame().text(), interlude(fc.story)) << fc.diff << fc.keys;
    }
    // The glowing paint leaves the player at the start, still in task 1.
    start_with(1, 2);
    play(case2, "w ");
    EXPECT_EQ(last_frame().row_text(0), task1_line);
    EXPECT_EQ(last_frame().row_text(3), "墙我" + sp(9) + "墙");
}

// The fake-wall story plays only for a turn that ends on (9, 1), not one
// that passes through it.
TEST_F(Level2, FakeWallsOnlyWhenLanding) {
    start_with(1, 2);
    play(case2, "sssssss" + chord("SW"));
    EXPECT_EQ(last_frame().row_text(0), task1_line);
    EXPECT_EQ(last_frame().row_text(10), "墙我墙墙墙墙墙墙墙墙墙墙");
    EXPECT_EQ(con().last_frame_with("你发现了有几堵墙"), nullptr);
}

// On easy after the jump, the player is walled in at (9, 1): A and S tell
// the wall story without moving, W is blocked by the new wall, and only T
// (or the losing D) leads on.
TEST_F(Level2, EasyStuckAtLanding) {
    start_with(1, 1);
    play(case2, task1_easy);
    EXPECT_EQ(last_frame().row_text(10), "墙墙墙墙墙墙墙墙墙墙墙墙");
    const screen landed = last_frame();
    for (std::string key : {"a", "s"}) {
        play(case2, task1_easy + key);
        EXPECT_EQ(last_frame().text(), interlude(wall)) << key;
        play(case2, task1_easy + key + " ");
        EXPECT_TRUE(last_frame() == landed) << key;
    }
    play(case2, task1_easy + "w");
    EXPECT_TRUE(last_frame() == landed);
    EXPECT_EQ(con().pauses(), 4);
}

// In task 2 on normal, S over free floor does nothing and A meets the wall
// story; the player can climb back up column 1, and /tp then keeps the row,
// landing on the wall cell (4, 10), which the player leaves by walking.
TEST_F(Level2, NormalTask2Moves) {
    start_with(1, 2);
    play(case2, task1_normal +
                    "w"
                    "s");
    EXPECT_EQ(last_frame().row_text(10), "墙我墙墙墙墙墙墙墙墙墙墙");
    play(case2, task1_normal + "a");
    EXPECT_EQ(last_frame().text(), interlude(wall));

    play(case2, task1_normal + "wwwww" + "t");
    EXPECT_EQ(last_frame().text(), interlude(tp_story));
    play(case2, task1_normal + "wwwww" + tp);
    EXPECT_EQ(last_frame().row_text(0), task3_line);
    EXPECT_EQ(last_frame().row_text(6), "墙" + sp(1) + "墙墙墙墙墙墙墙墙我墙");
    play(case2, task1_normal + "wwwww" + tp + "w");
    EXPECT_EQ(last_frame().row_text(5), "墙" + sp(9) + "我墙");
    EXPECT_EQ(last_frame().row_text(6), "墙" + sp(1) + "墙墙墙墙墙墙墙墙墙墙");
}

// In task 2, D held with any other key loses at once: D is tested first.
TEST_F(Level2, Task2DWithAnyKeyLoses) {
    for (int diff : {1, 2, 3}) {
        std::string task2 = diff == 1 ? task1_easy : task1_normal;
        for (std::string keys : {"DA", "DS", "DW", "DT", "DK"}) {
            start_with(1, diff);
            EXPECT_FALSE(play(case2, task2 + chord(keys))) << diff << keys;
            EXPECT_EQ(last_frame().text(), layout(spring) + "\n\n" + lose) << diff << keys;
        }
    }
}

// On hard T meets the anti-cheat story and changes nothing.
TEST_F(Level2, HardRefusesTp) {
    start_with(1, 3);
    play(case2, task1_normal + "t");
    EXPECT_EQ(last_frame().text(), interlude(anti_cheat));
    play(case2, task1_normal + "t ");
    EXPECT_EQ(last_frame().row_text(0), task2_line);
    EXPECT_EQ(last_frame().row_text(11), "墙我" + sp(9) + "墙");
}

// /kill on hard fires when the turns with K, I, L held first stand at one,
// one and two, in any order and with several letters per turn; one letter
// too many makes it impossible. Easy and normal ignore the letters.
TEST_F(Level2, HardKill) {
    const struct {
        int diff;
        std::string letters;
        bool fires;
    } cases[] = {
        {3, "kill", true},
        {3, "lilk", true},
        {3, chord("KIL") + "l", true},
        {3, chord("KL") + chord("IL"), true},
        {3,
         "t "
         "kil"
         "t "
         "l",
         true},
        {3, "kkill", false},
        {3, "lllki", false},
        {3, chord("KIL") + chord("KL"), false},
        {2, "kill", false},
        {1, "kill", false},
    };
    for (const auto& kc : cases) {
        start_with(1, kc.diff);
        std::string task2 = kc.diff == 1 ? task1_easy : task1_normal;
        play(case2, task2 + kc.letters);
        if (kc.fires) {
            EXPECT_EQ(last_frame().text(), interlude(kill_story)) << kc.letters;
            play(case2, task2 + kc.letters + " ");
            EXPECT_EQ(last_frame().row_text(0), task3_line) << kc.letters;
            EXPECT_EQ(last_frame().row_text(11), "墙" + sp(9) + "我墙") << kc.letters;
        } else {
            EXPECT_EQ(last_frame().row_text(0), task2_line) << kc.diff << kc.letters;
            EXPECT_EQ(con().last_frame_with("/kill"), nullptr) << kc.diff << kc.letters;
        }
    }
}

// On hard the hole is a wall: D at (9, 10) in task 3 does nothing.
TEST_F(Level2, HardHoleIsWall) {
    start_with(1, 3);
    play(case2, hard_task3);
    const screen before = last_frame();
    EXPECT_FALSE(play(case2, hard_task3 + "d"));
    EXPECT_TRUE(last_frame() == before);
}

struct ending_case {
    int diff;
    std::string keys;
    const char* story;
    const char* prompt;  // nullptr: a win with no prompt and no wait
};

// Every ending on every difficulty where it exists. Task 1 is lost by A
// even against a wall, and by D and A together.
TEST_F(Level2, Endings) {
    const char* const win = "通关成功,按任意键回到首页";
    const ending_case cases[] = {
        {1, "a", spikes, lose},
        {2, "a", spikes, lose},
        {3, "a", spikes, lose},
        {2, chord("DA"), spikes, lose},
        {1, task1_easy + "d", spring, lose},
        {2, task1_normal + "d", spring, lose},
        {3, task1_normal + "d", spring, lose},
        {1, easy_task3 + "s", bounce, lose},
        {2, normal_task3 + "s", bounce, lose},
        {2, normal_task3 + chord("SW"), bounce, lose},  // the door is checked before W
        {3, hard_task3 + "s", door_win, win},
        {1, easy_task3 + "d", hole_win, nullptr},
        {2, normal_task3 + "d", hole_win, nullptr},
        {2, normal_task3 + chord("DS"), hole_win, nullptr},
    };
    for (const auto& ec : cases) {
        start_with(2, ec.diff);
        std::string where = std::string(ec.story).substr(0, 30) + " " + std::to_string(ec.diff);
        if (ec.prompt == nullptr) {
            ASSERT_TRUE(play(case2, ec.keys)) << where;
            EXPECT_EQ(con().current().text(), layout(ec.story)) << where;
        } else {
            ASSERT_FALSE(play(case2, ec.keys)) << where;
            EXPECT_EQ(last_frame().text(), layout(ec.story) + "\n\n" + ec.prompt) << where;
            EXPECT_TRUE(play(case2, ec.keys + " ")) << where;
        }
        EXPECT_EQ(cs[1], 2);
        EXPECT_FALSE(saved());
    }
}

// The first clear raises cs[1] from 1 to 2 and writes the code; on hard the
// update waits until the player has dismissed the winning story.
TEST_F(Level2, FirstClearUpdate) {
    start_with(1, 2);
    ASSERT_TRUE(play(case2, normal_task3 + "d"));
    EXPECT_EQ(con().pauses(), static_cast<long long>(normal_task3.size() + 1));
    EXPECT_EQ(cs[1], 2);
    std::string code;
    ASSERT_TRUE(saved(&code));
    EXPECT_EQ(code, out(0, 2, ac));
    std::filesystem::remove_all(dir() / "file");

    start_with(1, 3);
    EXPECT_FALSE(play(case2, hard_task3 + "s"));
    EXPECT_EQ(cs[1], 1);
    EXPECT_FALSE(saved());
    EXPECT_TRUE(play(case2, hard_task3 + "s "));
    EXPECT_EQ(cs[1], 2);
    EXPECT_TRUE(saved());
    std::filesystem::remove_all(dir() / "file");

    start_with(1, 1);
    EXPECT_TRUE(play(case2, easy_task3 + "s "));
    EXPECT_EQ(cs[1], 1);
    EXPECT_FALSE(saved());
}

// The intro has an empty line before its prompt; it shows only while the
// level is not cleared and stories are on.
TEST_F(Level2, Intro) {
    const char* const intro =
        "你的头上出现了一个提示:千万别手欠! "
        "你瞬间回想起在一款名为谜阵奇趣录v2.5.0的游戏里的惨痛经历...... "
        "好在你积攒了足够的经验,继续努力吧!";
    start_with(1, 2, 0);
    play(case2, "");
    EXPECT_EQ(last_frame().text(), interlude(intro));
    play(case2, " ");
    EXPECT_EQ(last_frame().row_text(0), task1_line);
    for (auto [progress, hide] : {std::pair{2, 0}, std::pair{1, 1}}) {
        start_with(progress, 2, hide);
        play(case2, "");
        EXPECT_EQ(con().pauses(), 1);
        EXPECT_EQ(last_frame().row_text(0), task1_line);
    }
}

// A second attempt starts from the pristine map: easy's jump walls (8, 1)
// up only in the attempt that made it.
TEST_F(Level2, SecondAttemptStartsFresh) {
    start_with(1, 1);
    play(case2, "");
    const screen fresh = last_frame();
    play(case2, task1_easy);
    ASSERT_EQ(last_frame().row_text(10), "墙墙墙墙墙墙墙墙墙墙墙墙");
    play(case2, "");
    EXPECT_TRUE(last_frame() == fresh);
    EXPECT_EQ(fresh.row_text(10), "墙" + sp(1) + "墙墙墙墙墙墙墙墙墙墙");
}

}  // namespace
}  // namespace mzq::test
