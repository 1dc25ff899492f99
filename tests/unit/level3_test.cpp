// Level 3, "我的密码!": the sweets, the hidden step counter, the flower, the
// trap door and the door-code scene, played on the scripted console.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "chapter1/chapter1.h"
#include "save/save_code.h"
#include "unit/maze_script.h"
#include "unit/play.h"

namespace mzq::test {
namespace {

// Routes on the map, as key scripts.
const std::string eat_sweet =
    "ss"
    "x";  // onto the good sweet (easy); x ends the interlude
const std::string sweet_to_stone = "sddsdddssssaaaasa";
const std::string sweet_to_bad_sweet = "sddsdsss";
const std::string start_to_trap_door = "ddssssdddsddddwwwww";  // easy, over the flower
const std::string to_counter = "dd";                           // onto (1, 3)
const std::string passage_to_monster = "dddssaaaassdddssssaaaasa";
const std::string passage_to_flower = "dddssaaaassdddsdddd";
const std::string flower_to_monster = "aaaasaassaasa";

const char* const fail_prompt = "过关失败,按任意键返回主页";
const char* const win_prompt = "按任意键返回首页";
const char* const right_story_end = "难道......你已经回到家了吗?";
const char* const wrong_story_end = "你尖叫着掉了下去";

// The two draws a start makes with this seed; the generator is seeded again
// so that the level draws the same.
struct draws {
    int flowers, step_goal;
};
draws seeded(unsigned seed) {
    std::srand(seed);
    draws d{};
    d.flowers = std::rand() % 9 + 1;
    d.step_goal = std::rand() % 9 + 1;
    std::srand(seed);
    return d;
}

class Level3 : public play_test {
  protected:
    void SetUp() override {
        play_test::SetUp();
        cs[1] = 2;
        c[hide_story] = 1;
    }
    // Plays the level at this difficulty; true when it returned before the
    // script ran out.
    bool play(int diff, const std::string& s) {
        c[difficulty] = diff;
        return play_test::play(case3, s);
    }
    const screen& last() { return last_frame(); }
    // Grid row r of the last frame (the status line and an empty line come first).
    std::string grid_row(int r) { return last().row_text(r + 2); }
    int cell_color(int r, int col) { return last().color_at(r + 2, 2 * col); }
    // The script that brings the player to the monster on normal or hard.
    static std::string to_monster(int step_goal) {
        return to_counter + repeat("d", step_goal) + passage_to_monster;
    }
    // Whether the ending on screen is this story's with this prompt.
    bool ended_with(const std::string& story_end, const std::string& prompt) {
        return ending_shows(last(), story_end, prompt);
    }
};

// The first turn: the note, magenta, an empty line, then the map; normal and
// hard swap the good sweet (bright red) for a bad one (dark red) and wall
// the gap at (2, 3).
TEST_F(Level3, StartFrameByDifficulty) {
    struct start_case {
        int diff;
        std::string row2;
        int sweet_color;
    };
    const start_case cases[] = {{1, "墙  墙  墙墙墙    墙  墙", 12},
                                {2, "墙  墙墙墙墙墙    墙  墙", 4},
                                {3, "墙  墙墙墙墙墙    墙  墙", 4}};
    for (const auto& t : cases) {
        ASSERT_FALSE(play(t.diff, ""));
        EXPECT_EQ(last().row_text(0), "你在起点处发现一张纸条:你只有1次机会输入密码");
        EXPECT_EQ(last().color_at(0, 0), 13);
        EXPECT_EQ(last().row_text(1), "");
        EXPECT_EQ(grid_row(0), "墙墙墙墙墙墙墙墙墙墙墙墙");
        EXPECT_EQ(grid_row(1), "墙我    墙      墙墙门墙");
        EXPECT_EQ(grid_row(2), t.row2) << t.diff;
        EXPECT_EQ(grid_row(3), "墙糖墙          墙墙  墙");
        EXPECT_EQ(cell_color(3, 1), t.sweet_color) << t.diff;
        EXPECT_EQ(cell_color(1, 10), 1);   // the trap door is dark blue
        EXPECT_EQ(cell_color(6, 10), 14);  // the flower
        EXPECT_EQ(grid_row(10), "墙    墙墙  墙  墙墙墙墙");
    }
}

// Easy: eating the good sweet shows its interlude; the next turn shows the
// player on the eaten sweet's floor, a dark red sweet at (8, 4) and the
// stone "石" at (10, 1).
TEST_F(Level3, EasyGoodSweetBringsStone) {
    ASSERT_FALSE(play(1, eat_sweet));
    const auto& frames = con().frames();
    ASSERT_GE(frames.size(), 2u);
    const std::string interlude = frames[frames.size() - 2].text();
    EXPECT_NE(interlude.find("唱着《七里香》继续前进\n\n按任意键继续游戏"), std::string::npos);
    EXPECT_EQ(grid_row(3), "墙我墙          墙墙  墙");
    EXPECT_EQ(grid_row(8), "墙    墙糖墙  墙      墙");
    EXPECT_EQ(cell_color(8, 4), 4);
    EXPECT_EQ(grid_row(10), "墙石  墙墙  墙  墙墙墙墙");
    EXPECT_EQ(cell_color(10, 1), 9);
    // stepping off leaves floor where the sweet was
    ASSERT_FALSE(play(1, eat_sweet + "s"));
    EXPECT_EQ(grid_row(3), "墙  墙          墙墙  墙");
}

// On easy the counter never starts: pushing D on (1, 3) leaves the wall.
TEST_F(Level3, EasyCounterNeverRuns) {
    ASSERT_FALSE(play(1, to_counter + repeat("d", 12)));
    EXPECT_EQ(grid_row(1), "墙    我墙      墙墙门墙");
    EXPECT_EQ(grid_row(10), "墙    墙墙  墙  墙墙墙墙");
}

// Normal: the counter starts in the turn that ends on (1, 3), counts every
// D press after that (blocked ones, and ones made elsewhere), and the 7th
// opens (1, 4), moves the player into it and shows the monster "怪".
TEST_F(Level3, NormalStepCounter) {
    struct counter_case {
        std::string script;
        std::string row1;
        bool monster;
    };
    const counter_case cases[] = {
        {to_counter + repeat("d", 6), "墙    我墙      墙墙门墙", false},
        {to_counter + repeat("d", 7), "墙      我      墙墙门墙", true},
        // back off one cell: the D that returns to (1, 3) counts too
        {to_counter + "ad" + repeat("d", 5), "墙    我墙      墙墙门墙", false},
        {to_counter + "ad" + repeat("d", 6), "墙      我      墙墙门墙", true},
    };
    for (const auto& t : cases) {
        ASSERT_FALSE(play(2, t.script));
        EXPECT_EQ(grid_row(1), t.row1) << t.script;
        EXPECT_EQ(grid_row(10), t.monster ? "墙怪  墙墙  墙  墙墙墙墙" : "墙    墙墙  墙  墙墙墙墙")
            << t.script;
        if (t.monster) {
            EXPECT_EQ(cell_color(10, 1), 9);
        }
    }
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
    for (int diff : {1, 2}) {
        const std::string route = diff == 1 ? eat_sweet + sweet_to_stone : to_monster(7);
        for (const auto& t : cases) {
            cs[1] = 3;  // no save file in this table
            ASSERT_TRUE(play(diff, route + t.line + "\n" + "x")) << t.line;
            EXPECT_TRUE(t.right ? ended_with(right_story_end, win_prompt)
                                : ended_with(wrong_story_end, fail_prompt))
                << diff << " " << t.line;
        }
    }
}

// The scene before the code: the stone's text on easy, the monster's on
// normal, with no prompt of its own.
TEST_F(Level3, DoorCodeSceneText) {
    ASSERT_FALSE(play(1, eat_sweet + sweet_to_stone));
    EXPECT_EQ(
        con().frames().back().text(),
        "你来到突然出现的石头前,原来它才是真正的大门!\n你用手触碰上面的符文,一个显示屏凭空出现\n"
        "请输入密码");
    ASSERT_FALSE(play(2, to_monster(7)));
    EXPECT_EQ(con().frames().back().text(),
              "你来到突然出现的怪物前,怪物一口把你吞了,你来到了一个密室里!\n"
              "密室里有一块石头,你用手触碰上面的符文,\n一个显示屏凭空出现:请输入密码!");
}

// Hard: the flower line names the drawn count, the passage takes the drawn
// number of pushes, and only 100 + 10 * step_goal + flowers opens the door.
TEST_F(Level3, HardDoorCodeFromSeededDraws) {
    // Seeds that give varied goals and counts with glibc.
    for (unsigned seed : {1u, 8u, 9u, 38u}) {
        const draws d = seeded(seed);
        const std::string route = to_counter + repeat("d", d.step_goal) + passage_to_flower;
        cs[1] = 3;
        ASSERT_FALSE(play(3, route));
        EXPECT_EQ(last().row_text(0), "你在地上发现了" + std::to_string(d.flowers) +
                                          "朵小花,十分漂亮,小花旁边放着一张纸条:一人站杆顶");

        const int right = 100 + 10 * d.step_goal + d.flowers;
        std::vector<std::pair<int, bool>> codes = {
            {right, true},       {right + 1, false},  {right - 1, false},   {right + 10, false},
            {right - 10, false}, {right * 10, false}, {right - 100, false}, {right + 100, false},
        };
        if (d.flowers != d.step_goal) codes.push_back({100 + 10 * d.flowers + d.step_goal, false});
        for (auto [code, ok] : codes) {
            seeded(seed);
            ASSERT_TRUE(play(3, route + flower_to_monster + std::to_string(code) + "\nx"));
            EXPECT_TRUE(ok ? ended_with(right_story_end, win_prompt)
                           : ended_with(wrong_story_end, fail_prompt))
                << "seed " << seed << " code " << code;
        }
    }
}

// The losing endings that each difficulty has: the bad sweet and the trap door.
TEST_F(Level3, LosingEndings) {
    struct loss_case {
        int diff;
        std::string script;
        std::string story_end;
    };
    const std::string poisoned = "nm的这糖果有毒!!!";
    const std::string sucked_in = "一股巨大的吸力把你吸了进去";
    const std::vector<loss_case> cases = {
        {1, eat_sweet + sweet_to_bad_sweet, poisoned},
        {2, "ss", poisoned},
        {3, "ss", poisoned},
        {1, start_to_trap_door, sucked_in},
        {2, to_counter + repeat("d", 7) + passage_to_flower + "wwwww", sucked_in},
    };
    for (const auto& t : cases) {
        ASSERT_TRUE(play(t.diff, t.script + "x")) << t.diff << " " << t.script;
        EXPECT_TRUE(ended_with(t.story_end, fail_prompt)) << t.diff << " " << t.script;
        EXPECT_EQ(cs[1], 2);
        EXPECT_FALSE(saved());
    }
    const draws d = seeded(5);
    ASSERT_TRUE(play(3, to_counter + repeat("d", d.step_goal) + passage_to_flower + "wwwwwx"));
    EXPECT_TRUE(ended_with(sucked_in, fail_prompt));
}

// A first clear raises cs[1] to 3 and writes the code; a later win and a
// wrong code change nothing.
TEST_F(Level3, FirstClearOnly) {
    coin = 40;
    ac[0] = 1;
    ASSERT_TRUE(play(2, to_monster(7) + "713\nx"));
    EXPECT_EQ(cs[1], 3);
    std::string code;
    ASSERT_TRUE(saved(&code));
    EXPECT_EQ(code, out(40, 3, ac));

    std::filesystem::remove(dir() / "file" / "userdata.txt");
    ASSERT_TRUE(play(1, eat_sweet + sweet_to_stone + "137\nx"));
    EXPECT_EQ(cs[1], 3);
    EXPECT_FALSE(saved());

    cs[1] = 2;
    ASSERT_TRUE(play(2, to_monster(7) + "777\nx"));
    EXPECT_EQ(cs[1], 2);
    EXPECT_FALSE(saved());
}

// End of input at the door code ends the game (input_closed reaches main)
// without a verdict.
TEST_F(Level3, EndOfInputAtDoorCode) {
    EXPECT_FALSE(play(2, to_monster(7)));
    EXPECT_EQ(cs[1], 2);
    EXPECT_FALSE(saved());
}

// The intro types its story and waits for a key with no prompt line; the
// key leads straight to the first turn.
TEST_F(Level3, IntroWithoutPrompt) {
    c[hide_story] = 0;
    ASSERT_FALSE(play(2, "x"));
    const auto& frames = con().frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].text(),
              "密码游戏,都玩过吧?\n特别是那种靠推理获取信息的游戏?\n"
              "你钻过那个洞后,眼前豁然开朗,眼前有一扇巨大的密码门\n上面显示:请输入3位密码\n"
              "继续探索这里,试着找找关于密码的线索吧!");
    EXPECT_EQ(frames[1].row_text(0), "你在起点处发现一张纸条:你只有1次机会输入密码");

    cs[1] = 3;  // cleared: no intro
    ASSERT_FALSE(play(2, ""));
    EXPECT_EQ(con().frames()[0].row_text(0), "你在起点处发现一张纸条:你只有1次机会输入密码");
}

// A second start plays from the pristine map, whatever the first changed.
TEST_F(Level3, SecondStartFromPristineMap) {
    ASSERT_FALSE(play(1, ""));
    const screen pristine = con().frames()[0];
    ASSERT_TRUE(play(1, eat_sweet + sweet_to_bad_sweet + "x"));
    ASSERT_FALSE(play(1, ""));
    EXPECT_EQ(con().frames()[0], pristine);
    EXPECT_EQ(cell_color(3, 1), 12);
}

}  // namespace
}  // namespace mzq::test
