// Level 3, "我的密码!": the sweets, the hidden step counter, the flower, the
// trap door and the door-code scene, played on the scripted console.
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

using namespace routes::level3;
using namespace level3;
using routes::repeat;

const char* const flowers_line = "你在地上发现了三朵小花,十分漂亮";
const char* const fail_prompt = "过关失败,按任意键返回主页";
const char* const bad_sweet_story =
    "你发现了一颗糖果,你高兴极了, 觉得多吃这些糖果能让你变成超人 "
    "你一口吞下了糖果,不久就腹痛难忍,口吐白沫 你在闭上眼睛的最后一刻喊道:nm的这糖果有毒!!!";
const char* const trap_door_story =
    "你来到门前,发现这个门的颜色有点不对! 你刚想离开,门自动打开了,里面漆黑一片 "
    "出于好奇,你往里面看去, 你在门内发现了一具s体 你刚想跑,一股巨大的吸力把你吸了进去";
const char* const monster_scene =
    "你来到突然出现的怪物前,怪物一口把你吞了,你来到了一个密室里! "
    "密室里有一块石头,你用手触碰上面的符文, 一个显示屏凭空出现:请输入密码!";
const char* const wrong_code_story =
    "你输完密码,却只听见一阵刺耳的警报声: 密码错误!密码错误! 地上突然裂开一个口子,你尖叫着掉了下去";

const frame right_code = story_frame(right_code_story, win_prompt);
const frame wrong_code = story_frame(wrong_code_story, fail_prompt);

// Normal and hard once the passage is open: the monster on (10, 1).
grid_picture map3_passage_open(difficulty_level d) {
    return level3_map(d).floor(1, 4).set(10, 1, "怪");
}

class Level3 : public play_test {
  protected:
    void SetUp() override {
        play_test::SetUp();
        start_with(2, normal);
    }
    // Plays the level at this difficulty; true when it returned before the
    // script ran out.
    bool play(difficulty_level d, const std::string& s) {
        c[difficulty] = static_cast<std::int32_t>(d);
        return play_test::play(case3, s);
    }
};

// The first turn: the note, magenta, an empty line, then the map.
TEST_F(Level3, StartFrameByDifficulty) {
    for (difficulty_level d : {easy, normal, hard}) {
        ASSERT_FALSE(play(d, ""));
        EXPECT_TRUE(shows(last_frame(), maze_turn(note_line, level3_map(d).player(1, 1))))
            << static_cast<int>(d);
    }
}

// Easy: eating the good sweet shows its interlude; the next turn shows the
// player on the eaten sweet's floor, a dark red sweet at (8, 4) and the
// stone "石" at (10, 1).
TEST_F(Level3, EasyGoodSweetBringsStone) {
    ASSERT_FALSE(play(easy, eat_sweet));
    const auto& frames = con().frames();
    ASSERT_GE(frames.size(), 2u);
    EXPECT_TRUE(
        shows(frames[frames.size() - 2], story_frame(good_sweet_story, "按任意键继续游戏")));
    const grid_picture eaten = map_with_stone();
    EXPECT_TRUE(shows(last_frame(), maze_turn(note_line, grid_picture(eaten).player(3, 1))));
    // stepping off leaves floor where the sweet was
    ASSERT_FALSE(play(easy, eat_sweet + "s"));
    EXPECT_TRUE(shows(last_frame(), maze_turn(note_line, grid_picture(eaten).player(4, 1))));
}

// On easy the counter never starts: pushing D on (1, 3) leaves the wall.
TEST_F(Level3, EasyCounterNeverRuns) {
    ASSERT_FALSE(play(easy, to_counter + repeat("d", 12)));
    EXPECT_TRUE(shows(last_frame(), maze_turn(note_line, level3_map(easy).player(1, 3))));
}

// Normal: the counter starts in the turn that ends on (1, 3), counts every
// D press after that (blocked ones, and ones made elsewhere), and the 7th
// opens (1, 4), moves the player into it and shows the monster "怪".
TEST_F(Level3, NormalStepCounter) {
    const grid_picture shut = level3_map(normal).player(1, 3);
    const grid_picture open = map3_passage_open(normal).player(1, 4);
    const struct {
        std::string script;
        const grid_picture& grid;
    } cases[] = {
        {to_counter + repeat("d", 6), shut},
        {to_counter + repeat("d", 7), open},
        // back off one cell: the D that returns to (1, 3) counts too
        {to_counter + "ad" + repeat("d", 5), shut},
        {to_counter + "ad" + repeat("d", 6), open},
    };
    for (const auto& t : cases) {
        ASSERT_FALSE(play(normal, t.script));
        EXPECT_TRUE(shows(last_frame(), maze_turn(note_line, t.grid))) << t.script;
    }
}

// Standing on the flower changes the status line from the next turn on; on
// easy and normal it names three flowers, whatever was drawn.
TEST_F(Level3, FlowerLineOnEasyAndNormal) {
    ASSERT_FALSE(play(normal, to_counter + repeat("d", 7) + passage_to_flower));
    EXPECT_TRUE(
        shows(last_frame(), maze_turn(flowers_line, map3_passage_open(normal).player(6, 10))));
    ASSERT_FALSE(play(normal, to_counter + repeat("d", 7) + passage_to_flower + "a"));
    EXPECT_TRUE(
        shows(last_frame(), maze_turn(flowers_line, map3_passage_open(normal).player(6, 9))));
}

// Easy and normal accept any order of 1, 3 and 7, read as one integer up
// to the first non-digit; no number, and numbers beyond int, are wrong.
TEST_F(Level3, DoorCodeEasyAndNormal) {
    struct code_case {
        std::string line;
        bool right;
    };
    const code_case cases[] = {
        {"137", true},
        {"731", true},
        {"317", true},
        {"0137", true},
        {"137abc", true},
        {"\n  173 x", true},
        {"138", false},
        {"-137", false},
        {"abc", false},
        {"4294967433", false},  // 2^32 + 137
        {"99999999999999999999999", false},
        {"1 3 7", false},
    };
    for (difficulty_level d : {easy, normal}) {
        const std::string route = d == easy ? easy_to_stone : to_monster(7);
        for (const auto& t : cases) {
            cs[1] = 3;  // no save file in this table
            ASSERT_TRUE(play(d, route + t.line + "\n" + " ")) << t.line;
            EXPECT_TRUE(shows(last_frame(), t.right ? right_code : wrong_code))
                << static_cast<int>(d) << " " << t.line;
        }
    }
}

// The scene before the code: the stone's text on easy, the monster's on
// normal, with no prompt of its own.
TEST_F(Level3, DoorCodeSceneText) {
    ASSERT_FALSE(play(easy, easy_to_stone));
    EXPECT_TRUE(shows(last_frame(), story_lines(stone_scene)));
    ASSERT_FALSE(play(normal, to_monster(7)));
    EXPECT_TRUE(shows(last_frame(), story_lines(monster_scene)));
}

// Hard: the flower line names the drawn count, the passage takes the drawn
// number of pushes, and only 100 + 10 * pushes + flowers opens the door.
TEST_F(Level3, HardDoorCodeFromSeededDraws) {
    // Seeds that give varied goals and counts with glibc.
    for (unsigned seed : {1u, 8u, 9u, 38u}) {
        const draws d = seeded(seed);
        const std::string route = to_counter + repeat("d", d.pushes) + passage_to_flower;
        cs[1] = 3;
        ASSERT_FALSE(play(hard, route));
        const std::string line = "你在地上发现了" + std::to_string(d.flowers) +
                                 "朵小花,十分漂亮,小花旁边放着一张纸条:一人站杆顶";
        EXPECT_TRUE(shows(last_frame(), maze_turn(line, map3_passage_open(hard).player(6, 10))))
            << "seed " << seed;

        const int right = hard_code(d);
        std::vector<std::pair<int, bool>> codes = {
            {right, true},       {right + 1, false},  {right - 1, false},   {right + 10, false},
            {right - 10, false}, {right * 10, false}, {right - 100, false}, {right + 100, false},
        };
        if (d.flowers != d.pushes) codes.push_back({100 + 10 * d.flowers + d.pushes, false});
        for (auto [code, ok] : codes) {
            seeded(seed);
            ASSERT_TRUE(play(hard, route + flower_to_monster + std::to_string(code) + "\n "));
            EXPECT_TRUE(shows(last_frame(), ok ? right_code : wrong_code))
                << "seed " << seed << " code " << code;
        }
    }
}

// The losing endings that each difficulty has: the bad sweet and the trap door.
TEST_F(Level3, LosingEndings) {
    const frame poisoned = story_frame(bad_sweet_story, fail_prompt);
    const frame sucked_in = story_frame(trap_door_story, fail_prompt);
    const struct {
        difficulty_level diff;
        std::string script;
        const frame& ending;
    } cases[] = {
        {easy, eat_sweet + sweet_to_bad_sweet, poisoned},
        {normal, "ss", poisoned},
        {hard, "ss", poisoned},
        {easy, start_to_trap_door, sucked_in},
        {normal, to_counter + repeat("d", 7) + passage_to_flower + flower_to_trap_door, sucked_in},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(t.diff)) + " " + t.script);
        ASSERT_FALSE(play(t.diff, t.script));
        EXPECT_TRUE(shows(last_frame(), t.ending));
        ASSERT_TRUE(play(t.diff, t.script + " "));
        EXPECT_EQ(cs[1], 2);
        EXPECT_FALSE(saved());
    }
    const draws d = seeded(5);
    ASSERT_TRUE(play(
        hard, to_counter + repeat("d", d.pushes) + passage_to_flower + flower_to_trap_door + " "));
    EXPECT_TRUE(shows(last_frame(), sucked_in));
}

// A first clear raises cs[1] to 3 and writes the code; a later win and a
// wrong code change nothing.
TEST_F(Level3, FirstClearOnly) {
    coin = 40;
    ac[0] = 1;
    ASSERT_TRUE(play(normal, to_monster(7) + "713\n "));
    EXPECT_EQ(cs[1], 3);
    std::string code;
    ASSERT_TRUE(saved(&code));
    EXPECT_EQ(code, out(40, 3, ac));

    std::filesystem::remove(dir() / "file" / "userdata.txt");
    ASSERT_TRUE(play(easy, easy_to_stone + "137\n "));
    EXPECT_EQ(cs[1], 3);
    EXPECT_FALSE(saved());

    cs[1] = 2;
    ASSERT_TRUE(play(normal, to_monster(7) + "777\n "));
    EXPECT_EQ(cs[1], 2);
    EXPECT_FALSE(saved());
}

// End of input at the door code ends the game (input_closed reaches main)
// without a verdict.
TEST_F(Level3, EndOfInputAtDoorCode) {
    EXPECT_FALSE(play(normal, to_monster(7)));
    EXPECT_EQ(cs[1], 2);
    EXPECT_FALSE(saved());
}

// The intro types its story and waits for a key with no prompt line; the
// key leads straight to the first turn.
TEST_F(Level3, IntroWithoutPrompt) {
    const frame start = maze_turn(note_line, level3_map(normal).player(1, 1));
    c[hide_story] = 0;
    ASSERT_FALSE(play(normal, " "));
    const auto& frames = con().frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_TRUE(shows(frames[0], story_lines(level3::intro)));
    EXPECT_TRUE(shows(frames[1], start));

    cs[1] = 3;  // cleared: no intro
    ASSERT_FALSE(play(normal, ""));
    EXPECT_TRUE(shows(con().frames()[0], start));
}

// A second start plays from the pristine map, whatever the first changed.
TEST_F(Level3, SecondStartFromPristineMap) {
    ASSERT_TRUE(play(easy, eat_sweet + sweet_to_bad_sweet + " "));
    ASSERT_FALSE(play(easy, ""));
    EXPECT_TRUE(shows(last_frame(), maze_turn(note_line, level3_map(easy).player(1, 1))));
}

}  // namespace
}  // namespace mzq::test
