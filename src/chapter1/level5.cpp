// Level 5, "天黑请闭眼": a dark maze. The player sees only a square around
// the own cell; the torch widens it and puts the key on the map, and the key
// opens the wall below the exit door. Walking into the monster's corridor
// wakes it, and it hunts the player two cells a turn, straight through walls,
// erasing what it crosses. The same at every difficulty.
//
// This level departs from the shared frame: its status lines have their own
// colours and no empty line (and none at all before the torch), the grid is
// dark outside the sight square, its bounds reach the last column and row,
// and after the moves come the pick-ups, the monster's step and its waking.
#include <cstdlib>
#include <optional>
#include <string>

#include "chapter1/chapter1.h"
#include "chapter1/maze.h"
#include "shell/state.h"
#include "text/language.h"

namespace mzq {
namespace {

constexpr int rows = 10, cols = 30;
constexpr pos start{1, 1};
constexpr pos monster_start{8, 10};
constexpr pos key_spot{1, 10};    // where the torch pick-up puts the key
constexpr pos door_wall{2, 28};   // the wall below the door that the key removes
constexpr int corridor_col = 10;  // the monster's corridor: column 10 ...
constexpr int corridor_top = 5;   // ... from row 5 down
constexpr int torch_code = 3, key_code = 4, monster_code = 5;

const cell_table cells = {{floor_code, floor_look},         {wall_code, {"墙", bright_green}},
                          {door_code, {"门", bright_blue}}, {torch_code, {"电", bright_red}},
                          {key_code, {"钥", dark_yellow}},  {monster_code, {"怪", white}}};
constexpr cell_look dark{"??", grey};

const char* const intro = N_(
    "你来到了一个黑暗的空间,你根本看不清前面有什么东西, 回去的路也被阻断了,你只能在黑暗中继续探索 "
    "你只能看到以自己为中心一定范围内的路况 你只能尽可能快地离开了...");
const char* const caught_story = N_("你被怪物抓住了 过关失败");
const char* const won_story =
    N_("在你的不懈努力下,终于找到了这个矩阵的出口 你赶紧推开大门,耀眼的阳光瞬间穿透了整个矩阵 "
       "你赶紧大步迈了出去...");
const char* const chapter_done = N_("恭喜通关谜阵奇趣录v0.5所有关卡\n更多关卡正在赶来,敬请期待!");
const char* const home_prompt = N_("按下任意键返回首页");

enum class monster_state { dormant, chasing };

// How an attempt ends: in the monster's grip, or out through the door.
enum class ending { caught, escaped };

// The escape adds the chapter's closing lines under the story and writes
// its prompt with no line break.
const ending_row<ending> endings[] = {
    {ending::caught, false, {caught_story, home_prompt}},
    {ending::escaped, true, {won_story, home_prompt, story_screen::typed, chapter_done}},
};

// The locals of one attempt.
struct level5 {
    maze m = maze::copy_of(map5, rows, cols);
    pos p = start;
    pos monster = monster_start;  // the cell that holds code 5
    monster_state state = monster_state::dormant;
    int sight = 1;  // how far the player sees, in rows and in columns
    bool torch_taken = false;
    bool key_taken = false;
};

// The status line picks the sight radius for this draw. Its colour depends
// on the case, it ends with one line break, and before the torch nothing is
// written at all.
void status(level5& s) {
    if (s.state == monster_state::chasing) {
        s.sight = 5;
        color(bright_magenta);
        put_line(tr("你发现了一只怪物,怪物也发现了你..."));
    } else if (s.torch_taken && !s.key_taken) {
        s.sight = 3;
        color(bright_magenta);
        put_line(tr("你拾取了道具:手电筒x1\n你可以看到更大范围内的物品了..."));
    } else if (s.torch_taken && s.key_taken) {
        color(dark_yellow);
        put_line(tr("你拾取了道具:钥匙x1\n快去寻找通关的大门吧!"));
    }
}

// The frame's grid, with every cell outside the sight square drawn dark.
void draw_dark_grid(const level5& s) {
    draw_cells(rows, cols, [&](int row, int col) -> const cell_look& {
        if (std::abs(row - s.p.row) > s.sight || std::abs(col - s.p.col) > s.sight) return dark;
        if (row == s.p.row && col == s.p.col) return player_look;
        return look_up(cells, s.m.at(row, col));
    });
}

// Only the cell where the turn ends counts: the torch brings out the key,
// the key opens the wall below the door.
void pick_up(level5& s) {
    if (s.m.at(s.p) == torch_code) {
        s.m.at(s.p) = floor_code;
        s.torch_taken = true;
        s.m.at(key_spot) = key_code;
    }
    if (s.m.at(s.p) == key_code) {
        s.m.at(s.p) = floor_code;
        s.key_taken = true;
        s.m.at(door_wall) = floor_code;
    }
}

// The way the monster steps: vertically toward the player's row first, then
// toward the player's column (right when it stands on the player's column).
pos step_toward(const level5& s) {
    if (s.p.row < s.monster.row) return {-1, 0};
    if (s.p.row > s.monster.row) return {1, 0};
    if (s.p.col < s.monster.col) return {0, -1};
    return {0, 1};
}

// The monster leaves its cell, erases the one it crosses and lands two cells
// on, whatever was there. The chase can ask for a step past the last column
// (monster in column 28, player on its row in column 28 or beyond): the
// monster never leaves the map, so such a step is not taken and the monster
// stays where it is. A player who walked onto it there is caught.
// Returns true when it lands on the player.
bool monster_step(level5& s) {
    s.m.at(s.monster) = floor_code;
    const pos dir = step_toward(s);
    const pos landing{s.monster.row + 2 * dir.row, s.monster.col + 2 * dir.col};
    const bool inside =
        landing.row >= 0 && landing.row < rows && landing.col >= 0 && landing.col < cols;
    if (inside) {
        s.m.at(s.monster.row + dir.row, s.monster.col + dir.col) = floor_code;
        s.monster = landing;
    }
    s.m.at(s.monster) = monster_code;
    return s.m.at(s.p) == monster_code;
}

// One turn after the key wait; returns the ending the turn reached.
std::optional<ending> play_turn(level5& s) {
    move_poll(s.m, s.p, bounds{1, rows - 1, 1, cols - 1});
    pick_up(s);
    if (s.state == monster_state::chasing && monster_step(s)) return ending::caught;
    // Waking comes after the step: the first step is in the next turn.
    if (s.p.row >= corridor_top && s.p.col == corridor_col) s.state = monster_state::chasing;
    if (s.m.at(s.p) == door_code) return ending::escaped;
    return std::nullopt;
}

// Turns until one reaches an ending.
ending play(level5& s) {
    for (;;) {
        cls();
        status(s);
        draw_dark_grid(s);
        pause();
        if (std::optional<ending> e = play_turn(s)) return *e;
    }
}

}  // namespace

void case5(handle) {
    level_start(5, intro, after_intro::prompt);
    cls();
    level5 s;
    const ending e = play(s);
    // Reaching the door with the monster on the heels earns "极限拉扯I";
    // set before the first-clear update so that a first clear saves it.
    if (e == ending::escaped && s.state == monster_state::chasing) ac[1] = 1;
    play_ending(5, endings, e);
}

}  // namespace mzq
