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
#include <optional>
#include <string>

#include "chapter1/chapter1.h"
#include "chapter1/maze.h"
#include "shell/state.h"
#include "shell/texts.h"
#include "text/language.h"

namespace mzq {
namespace {

constexpr int size = 15;  // the room is 15 x 15; map4 holds 15 more words, unused
constexpr pos start{7, 9};
constexpr pos tv{7, 11};              // hard lets the spikes through in its column
constexpr pos character_spot{7, 10};  // where 喵喵 steps out on normal
constexpr int tv_code = 3, character_code = 9;
constexpr int status_color = bright_green;

const cell_table cells = {{floor_code, floor_look},
                          {wall_code, {"墙", bright_magenta}},
                          {door_code, {"门", bright_blue}},
                          {tv_code, {"电", bright_green}},
                          {character_code, {"喵", dark_green}}};
constexpr cell_look spikes{"刺", grey};

const char* const intro_easy = N_(
    "你发现自己居然回到了自己的房间里 你还没高兴0.145秒钟,你两边的墙壁就突然向你压了过来 "
    "作为数学天才的你一下子就计算出你还有走6步的时间逃离这里 请动动你聪明的脑袋,尽快离开这里吧!");
const char* const intro_other = N_(
    "你发现自己居然回到了自己的房间里 你还没高兴0.145秒钟,你两边的墙壁就突然向你压了过来 "
    "作为数学天才的你一下子就计算出你还有走5步的时间逃离这里 请动动你聪明的脑袋,尽快离开这里吧!");
const char* const quote =
    // TRANSLATORS: the way out. On easy the keys 1, 1 and 3 of the sum stop
    // the walls; on normal the player answers the right sum, 2, with its key
    // (the "key clue"). Keep the sum one plus one equals three.
    N_("电视里正在播放一段知名哲学家喵喵的名言:一加一等于三\n(提示:得数是一条关键线索)");
const char* const achievement_line = N_("恭喜解锁成就:[数学天才!]");
const char* const death_text = N_("你被尖刺扎成了刺猬,通关失败");
const char* const door_story = N_("你赶紧抓住机会向大门跑去,你进入了一片黑暗中......");
const char* const kill_story =
    N_("你开始和发表离谱言论的喵喵争论,但他坚持不听 你气愤地输入了/kill指令 "
       "趁着喵喵倒下,尖刺都在为他悲伤,你趁机溜了出去, 进入了一片黑暗中......");
const char* const spike_wall_story =
    N_("你发现了一面可以穿过去的刺墙,你用尽全身力气向它撞去 你进入了一片黑暗中......");

// How an attempt ends: caught by the spikes, or one difficulty's way out.
enum class ending {
    spiked,       // the bands reached the player
    door_escape,  // easy: the walls stopped, the door reached
    kill,         // normal: the television's character removed with K
    spike_wall,   // hard: the bands reached the player in the television's column
};

// The death is written at once in bright yellow, not typed.
const ending_row<ending> endings[] = {
    {ending::spiked, false, {death_text, back_to_menu, bright_yellow}},
    {ending::door_escape, true, {door_story, back_to_menu}},
    {ending::kill, true, {kill_story, back_to_menu}},
    {ending::spike_wall, true, {spike_wall_story, back_to_menu}},
};

// Easy: how far the key sequence 1, 1, 3 has come. Once it is complete, the
// walls stop.
enum class sequence { none, one, one_one, complete };

// Normal: the player's answer to the television's quote.
enum class complaint {
    none,
    answered,  // key 2: the character stepped out beside the television
    met,       // the player stood on the character
};

// The locals of one attempt. Normal starts the bands one row closer.
struct level4 {
    maze m = maze::copy_of(map4, size, size);
    pos p = start;
    int wall_top = current_difficulty() == difficulty_level::normal ? 1 : 0;
    int wall_bottom = current_difficulty() == difficulty_level::normal ? 13 : 14;
    bool tv_seen = false;  // the player has stood on the television
    bool tv_on = false;    // the television was switched on with E
    sequence sum_keys = sequence::none;
    complaint complain = complaint::none;

    // Rows 0 to wall_top and wall_bottom to 14 are spikes.
    bool spike_row(int row) const { return row <= wall_top || row >= wall_bottom; }
};

// The status line in green with a single line break; before the television
// is found the line is empty and no colour is set. The quote's first showing
// also awards the achievement.
void status(const level4& s) {
    const char* text = nullptr;
    if (s.complain == complaint::answered) {
        text = tr("听了喵喵的离谱发言,你十分生气,1+1=2才对!你掏出手机打算投诉");
    } else if (s.complain == complaint::met) {
        text = tr("你掏出手机,却发现电视里的喵喵凭空出现了!");
    } else if (s.sum_keys == sequence::complete) {
        text = tr("慢慢靠近的墙壁似乎停下了......");
    } else if (!s.tv_seen) {
        put("\n");
        return;
    } else if (s.tv_on) {
        color(status_color);
        put_line(tr(quote));
        if (ac[0] == 0) put_line(tr(achievement_line));
        ac[0] = 1;
        return;
    } else {
        text = tr("你发现了一台电视,按E键和电视交互");
    }
    color(status_color);
    put_line(text);
}

// Spikes first: a spike row hides whatever it covers, the player included.
void draw_room(const level4& s) {
    draw_cells(size, size, [&](int row, int col) -> const cell_look& {
        if (s.spike_row(row)) return spikes;
        if (row == s.p.row && col == s.p.col) return player_look;
        return look_up(cells, s.m.at(row, col));
    });
}

// Before the key wait: a player inside a band dies, except on hard in the
// television's column.
std::optional<ending> spike_check(const level4& s) {
    if (!s.spike_row(s.p.row)) return std::nullopt;
    if (current_difficulty() == difficulty_level::hard && s.p.col == tv.col) {
        return ending::spike_wall;
    }
    return ending::spiked;
}

// The moves test no cells: columns are bounded to 1..13, rows not at all
// (the next spike check catches any row outside the bands).
void move(level4& s) {
    if (key_down('A') && s.p.col > 1) --s.p.col;
    if (key_down('D') && s.p.col <= 12) ++s.p.col;
    if (key_down('W')) --s.p.row;
    if (key_down('S')) ++s.p.row;
}

// Easy's key polls, 1 before 3: a 1 moves the sequence on from its start or
// from its first 1, and a 3 then completes it.
void count_keys(level4& s) {
    const bool easy = current_difficulty() == difficulty_level::easy;
    if (key_down('1') && easy) {
        if (s.sum_keys == sequence::none) {
            s.sum_keys = sequence::one;
        } else if (s.sum_keys == sequence::one) {
            s.sum_keys = sequence::one_one;
        }
    }
    if (key_down('3') && easy && s.sum_keys == sequence::one_one) s.sum_keys = sequence::complete;
}

// The key polls and events after the moves, in order; returns the ending
// the turn reached.
std::optional<ending> events(level4& s) {
    count_keys(s);
    if (key_down('2') && current_difficulty() == difficulty_level::normal && s.tv_on) {
        s.complain = complaint::answered;
        s.m.at(character_spot) = character_code;
    }
    if (s.m.at(s.p) == character_code) s.complain = complaint::met;
    if (key_down('K') && s.m.at(s.p) == character_code) return ending::kill;
    if (s.m.at(s.p) == tv_code) s.tv_seen = true;
    if (key_down('E') && s.tv_seen) s.tv_on = true;
    // The door is in reach only once easy's sequence has stopped the walls.
    if (s.m.at(s.p) == door_code) return ending::door_escape;
    if (s.sum_keys != sequence::complete) {
        ++s.wall_top;
        --s.wall_bottom;
    }
    return std::nullopt;
}

// Turns until one reaches an ending. The spike check comes between the
// drawing and the key wait.
ending play(level4& s) {
    for (;;) {
        cls();
        status(s);
        draw_room(s);
        if (std::optional<ending> e = spike_check(s)) return *e;
        pause();
        move(s);
        if (std::optional<ending> e = events(s)) return *e;
    }
}

}  // namespace

void case4(handle) {
    level_start(4, current_difficulty() == difficulty_level::easy ? intro_easy : intro_other,
                after_intro::prompt);
    level4 s;
    const ending e = play(s);
    cls();  // the death is written on this screen; a win's story screen clears again
    play_ending(4, endings, e);
}

}  // namespace mzq
