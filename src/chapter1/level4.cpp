// Level 4, "两面夹击": one room whose top and bottom spike bands close in by a
// row after every key press. The door is out of reach in time; each difficulty
// has its own way out: keys 1, 1, 3 stop the walls (easy), the television's
// character is removed with K (normal), or the player passes the spikes in the
// television's column (hard). The television's quote awards ac[0].
//
// This level departs from the shared frame: its status line is green with no
// empty line after it, the spike check comes between drawing and the key wait
// (with no colour reset before the wait), and its moves test no cells and
// bound only the columns.
#include <string>

#include "chapter1/chapter1.h"
#include "chapter1/maze.h"
#include "shell/state.h"

namespace mzq {
namespace {

constexpr int size = 15;  // the room is 15 x 15; map4 holds 15 more words, unused
constexpr pos start{7, 9};
constexpr pos character_spot{7, 10};  // where 喵喵 steps out on normal
constexpr int door_code = 2, tv_code = 3, character_code = 9;
constexpr int status_color = 10;

const cell_table cells = {{0, floor_look},
                          {1, {"墙", 13}},
                          {door_code, {"门", 9}},
                          {tv_code, {"电", 10}},
                          {character_code, {"喵", 2}}};
constexpr cell_look spikes{"刺", 8};

const char* const intro_easy =
    "你发现自己居然回到了自己的房间里 你还没高兴0.145秒钟,你两边的墙壁就突然向你压了过来 "
    "作为数学天才的你一下子就计算出你还有走6步的时间逃离这里 请动动你聪明的脑袋,尽快离开这里吧!";
const char* const intro_other =
    "你发现自己居然回到了自己的房间里 你还没高兴0.145秒钟,你两边的墙壁就突然向你压了过来 "
    "作为数学天才的你一下子就计算出你还有走5步的时间逃离这里 请动动你聪明的脑袋,尽快离开这里吧!";
const char* const quote =
    "电视里正在播放一段知名哲学家喵喵的名言:一加一等于三\n(提示:得数是一条关键线索)";
const char* const achievement_line = "恭喜解锁成就:[数学天才!]";
const char* const death_text = "你被尖刺扎成了刺猬,通关失败\n按任意键返回首页";
const char* const door_story = "你赶紧抓住机会向大门跑去,你进入了一片黑暗中......";
const char* const kill_story =
    "你开始和发表离谱言论的喵喵争论,但他坚持不听 你气愤地输入了/kill指令 "
    "趁着喵喵倒下,尖刺都在为他悲伤,你趁机溜了出去, 进入了一片黑暗中......";
const char* const spike_wall_story =
    "你发现了一面可以穿过去的刺墙,你用尽全身力气向它撞去 你进入了一片黑暗中......";
const char* const win_prompt = "按任意键返回首页";

// The locals of one attempt.
struct level4 {
    maze m = maze::copy_of(map4, size, size);
    pos p = start;
    int wall_top =
        current_difficulty() == difficulty_level::normal ? 1 : 0;  // rows 0 to wall_top are spikes
    int wall_bottom = current_difficulty() == difficulty_level::normal
                          ? 13
                          : 14;  // rows wall_bottom to 14 are spikes
    int dead = 0;                // the spikes caught the player
    int spike_pass = 0;          // hard: the spikes reached the player in column 11
    int tv_seen = 0;             // the player has stood on the television
    int tv_on = 0;               // the television was switched on with E
    int sum_keys = 0;            // easy: progress of the sequence 1, 1, 3
    int complain = 0;            // normal: 1 after answering 2, 2 once on the character
    int killed = 0;              // the character was removed with K

    bool spike_row(int row) const { return row <= wall_top || row >= wall_bottom; }
};

// The status line in green with a single line break; before the television
// is found the line is empty and no colour is set. The quote's first showing
// also awards the achievement.
void status(const level4& s) {
    const char* text = nullptr;
    if (s.complain == 1) {
        text = "听了喵喵的离谱发言,你十分生气,1+1=2才对!你掏出手机打算投诉";
    } else if (s.complain == 2) {
        text = "你掏出手机,却发现电视里的喵喵凭空出现了!";
    } else if (s.sum_keys == 3) {
        text = "慢慢靠近的墙壁似乎停下了......";
    } else if (s.tv_seen == 0) {
        put("\n");
        return;
    } else if (s.tv_on == 1) {
        color(status_color);
        put_line(quote);
        if (ac[0] == 0) put_line(achievement_line);
        ac[0] = 1;
        return;
    } else {
        text = "你发现了一台电视,按E键和电视交互";
    }
    color(status_color);
    put_line(text);
}

// Spikes first: a spike row hides whatever it covers, the player included.
void draw_room(const level4& s) {
    draw_cells(size, size, [&](int row, int col) {
        if (s.spike_row(row)) return spikes;
        if (s.p == pos{row, col}) return player_look;
        auto it = cells.find(s.m.at(row, col));
        return it == cells.end() ? floor_look : it->second;
    });
}

// Before the key wait: a player inside a band dies, except on hard in the
// television's column. Returns true when the level ends.
bool spike_check(level4& s) {
    if (!s.spike_row(s.p.row)) return false;
    if (current_difficulty() == difficulty_level::hard && s.p.col == 11) {
        s.spike_pass = 1;
    } else {
        s.dead = 1;
    }
    return true;
}

// The moves test no cells: columns are bounded to 1..13, rows not at all
// (the next spike check catches any row outside the bands).
void move(level4& s) {
    if (key_down('A') && s.p.col > 1) --s.p.col;
    if (key_down('D') && s.p.col <= 12) ++s.p.col;
    if (key_down('W')) --s.p.row;
    if (key_down('S')) ++s.p.row;
}

// The key polls and events after the moves, in order. Returns true when the
// level ends.
bool events(level4& s) {
    if (key_down('1') && current_difficulty() == difficulty_level::easy && s.sum_keys <= 1)
        ++s.sum_keys;
    if (key_down('3') && current_difficulty() == difficulty_level::easy && s.sum_keys == 2)
        ++s.sum_keys;
    if (key_down('2') && current_difficulty() == difficulty_level::normal && s.tv_on == 1) {
        s.complain = 1;
        s.m.at(character_spot) = character_code;
    }
    if (s.m.at(s.p) == character_code) s.complain = 2;
    if (key_down('K') && s.m.at(s.p) == character_code) {
        s.killed = 1;
        return true;
    }
    if (s.m.at(s.p) == tv_code) s.tv_seen = 1;
    if (key_down('E') && s.tv_seen == 1) s.tv_on = 1;
    if (s.m.at(s.p) == door_code) return true;
    if (s.sum_keys <= 2) {
        ++s.wall_top;
        --s.wall_bottom;
    }
    return false;
}

void ending(handle h, const level4& s) {
    cls();
    if (s.dead == 1) {
        color(14);
        put_line(death_text);  // written at once, not typed
        colorclear(h);
        pause();
        return;
    }
    const char* story = spike_wall_story;
    if (s.killed == 0 && current_difficulty() == difficulty_level::easy) {
        story = door_story;
    } else if (current_difficulty() == difficulty_level::normal) {
        story = kill_story;
    }
    ending_screen(h, story, win_prompt);
    first_clear(h, 4);
}

}  // namespace

void case4(handle h) {
    cls();
    if (intro_due(4)) {
        print(current_difficulty() == difficulty_level::easy ? intro_easy : intro_other, h);
        put("\n");
        put_line(continue_prompt);
        pause();
    }
    level4 s;
    for (;;) {
        cls();
        status(s);
        draw_room(s);
        if (spike_check(s)) break;
        pause();
        move(s);
        if (events(s)) break;
    }
    ending(h, s);
}

}  // namespace mzq
