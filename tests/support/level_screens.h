// What chapter 1's levels show, as the scripted-play tests and the
// end-to-end tests both expect it: each level's map as a picture with its
// legend of glyph colours, and the texts of the turns and stories that both
// kinds of test reach. A level's other texts stay with its own tests.
#pragma once

#include <cstdlib>
#include <string>

#include "shell/state.h"
#include "support/frames.h"

namespace mzq::test {

// The prompt under a story that goes on with the level.
inline const char* const continue_prompt = "按任意键继续游戏";

// Level 1's map: walls bright green, the door bright blue, the key bright
// yellow wherever it shows.
inline grid_picture level1_map() {
    return grid_picture({"墙墙墙墙墙墙墙墙墙墙", "墙                墙", "墙  墙墙墙墙墙墙  墙",
                         "墙  墙墙墙墙墙墙  墙", "墙            墙  墙", "墙墙墙墙墙墙      墙",
                         "墙          墙墙  墙", "墙墙墙墙墙        墙", "墙门        墙墙墙墙",
                         "墙墙墙墙墙墙墙墙墙墙"},
                        {{"墙", 'a'}, {"门", '9'}, {"钥", 'e'}});
}

namespace level1 {
inline const char* const start_line = "尝试着使用W,A,S,D控制角色进入大门吧!";
inline const char* const door_seen_line = "你没有钥匙打不开门,钥匙就在地图的某个角落,加油!";
// The intro; its closing space leaves an empty line above the prompt.
inline const char* const intro =
    "你重重摔落在地上,你环顾四周,发现自己身处在一个黑暗且潮湿的通道中 "
    "你不禁联想到这几天电视播报的人口失踪案件,警方目前没有找到任何线索 "
    "你根本记不清你是怎么来到这里的,不管如何,你打算先从这里出去 "
    "殊不知,你将会在这个亿--点都不坑的矩阵里找到一个惊天的秘密...... ";
}  // namespace level1

// Level 2's map on each difficulty: walls and the look-alike "樯" bright
// green; the fake walls in column 1 real on easy and dim green on normal and
// hard; the hole a look-alike but on hard.
inline grid_picture level2_map(difficulty_level d) {
    grid_picture g(
        {"墙樯墙墙墙墙墙墙墙墙墙墙", "墙                    墙", "墙墙墙墙墙墙墙墙墙墙  墙",
         "墙                    墙", "墙  墙墙墙墙墙墙墙墙墙墙", "墙                    墙",
         "墙墙墙墙墙墙墙墙墙墙  墙", "墙                    墙", "墙  墙墙墙墙墙墙墙墙墙墙",
         "墙                    樯", "墙墙墙墙墙墙墙墙墙墙门墙", "墙墙墙墙墙墙墙墙墙墙墙墙"},
        {{"墙", 'a'}, {"樯", 'a'}, {"门", '9'}});
    if (d != difficulty_level::easy) g.set(2, 1, "墙", '2').set(6, 1, "墙", '2');
    if (d == difficulty_level::hard) g.set(9, 11, "墙");
    return g;
}

namespace level2 {
inline const char* const task1_line = "任务1:不要向左走!";
inline const char* const task2_line = "任务2:不要向右走!";
inline const char* const task3_line = "任务3:不要进门!";
inline const char* const intro =
    "你的头上出现了一个提示:千万别手欠! "
    "你瞬间回想起在一款名为谜阵奇趣录v2.5.0的游戏里的惨痛经历...... "
    "好在你积攒了足够的经验,继续努力吧!";
inline const char* const fake_walls =
    "你发现了有几堵墙的颜色不正常! "
    "你试着用手触摸它们,果然是空心的!你赶紧顺着他们钻了进去 "
    "你成功了,你来到了地图的另一个地方......";
inline const char* const tp_story =
    "因为一直被坑,你非常气恼,打算开指令过关,没想到真成功了 "
    "你输入了/tp指令来到了门前 但新的规则却给了你1000点暴击......";
}  // namespace level2

// Level 3's map on each difficulty: the good sweet bright red, the trap
// door dark blue, the flower bright yellow, the stone or monster bright
// blue. Normal and hard swap the good sweet for a bad one (dark red) and
// wall the gap at (2, 3).
inline grid_picture level3_map(difficulty_level d) {
    grid_picture g(
        {"墙墙墙墙墙墙墙墙墙墙墙墙", "墙      墙      墙墙门墙", "墙  墙  墙墙墙    墙  墙",
         "墙糖墙          墙墙  墙", "墙      墙墙墙  墙墙  墙", "墙墙墙        墙  墙  墙",
         "墙        墙        花墙", "墙墙墙墙      墙墙墙  墙", "墙    墙  墙  墙      墙",
         "墙墙              墙墙墙", "墙    墙墙  墙  墙墙墙墙", "墙墙墙墙墙墙墙墙墙墙墙墙"},
        {{"墙", 'a'}, {"门", '1'}, {"花", 'e'}, {"石", '9'}, {"怪", '9'}});
    g.set(3, 1, "糖", 'c');
    if (d != difficulty_level::easy) g.set(3, 1, "糖", '4').set(2, 3, "墙");
    return g;
}

namespace level3 {
inline const char* const note_line = "你在起点处发现一张纸条:你只有1次机会输入密码";
inline const char* const win_prompt = "按任意键返回首页";
inline const char* const intro =
    "密码游戏,都玩过吧? 特别是那种靠推理获取信息的游戏? "
    "你钻过那个洞后,眼前豁然开朗,眼前有一扇巨大的密码门 "
    "上面显示:请输入3位密码 继续探索这里,试着找找关于密码的线索吧!";
inline const char* const good_sweet_story =
    "你发现了一颗糖果,你觉得应该挺好吃的, 你把糖果放进嘴里,甜滋滋的,你高兴极了, "
    "唱着《七里香》继续前进";
inline const char* const stone_scene =
    "你来到突然出现的石头前,原来它才是真正的大门! 你用手触碰上面的符文,一个显示屏凭空出现 "
    "请输入密码";
inline const char* const right_code_story =
    "你输完密码,石头上突然出现一条裂痕,你掉了下去 再次睁开眼时,你发现自己身处一个温馨的房间 "
    "难道......你已经回到家了吗?";
// Easy once the good sweet is eaten: its floor, a bad sweet (dark red) on
// (8, 4) and the stone on (10, 1).
inline grid_picture map_with_stone() {
    return level3_map(difficulty_level::easy).floor(3, 1).set(8, 4, "糖", '4').set(10, 1, "石");
}
}  // namespace level3

// Level 5's map in full light: walls bright green, the door bright blue, the
// torch bright red, the key dark yellow, the monster white.
inline grid_picture level5_map() {
    return grid_picture(
        {"墙墙墙墙墙墙墙墙墙墙墙墙墙墙墙墙墙墙墙墙墙墙墙墙墙墙墙墙墙墙",
         "墙                    墙            墙  墙墙墙墙  墙  墙门墙",
         "墙  墙墙墙墙墙  墙墙墙    墙墙    墙              墙  墙墙墙",
         "墙  墙            墙    墙  墙    墙墙  墙墙墙墙  墙      墙",
         "墙        墙墙        墙    墙    墙    墙墙墙墙  墙  墙  墙",
         "墙  墙    墙墙    墙  墙    墙              墙墙        墙墙",
         "墙墙      墙墙    墙  墙  墙墙          墙  墙墙        墙墙",
         "墙墙墙墙  墙墙墙墙    墙墙墙墙墙墙  墙  墙  墙墙  墙      墙",
         "墙电      墙墙      怪墙    墙          墙墙墙墙      墙墙墙",
         "墙墙墙墙墙墙墙墙墙墙墙墙墙墙墙墙墙墙墙墙墙墙墙墙墙墙墙墙墙墙"},
        {{"墙", 'a'}, {"门", '9'}, {"电", 'c'}, {"钥", '6'}, {"怪", '7'}, {"??", '8'}});
}

// What the player on (row, col) sees of level 5's map: the square of cells
// within the sight radius, every other cell grey "??".
inline grid_picture in_sight(grid_picture map, int row, int col, int radius) {
    for (int r = 0; r < 10; ++r) {
        for (int c = 0; c < 30; ++c) {
            if (std::abs(r - row) > radius || std::abs(c - col) > radius) map.set(r, c, "??");
        }
    }
    return map.player(row, col);
}

namespace level5 {
inline const char* const intro =
    "你来到了一个黑暗的空间,你根本看不清前面有什么东西, "
    "回去的路也被阻断了,你只能在黑暗中继续探索 "
    "你只能看到以自己为中心一定范围内的路况 你只能尽可能快地离开了...";
}  // namespace level5

}  // namespace mzq::test
