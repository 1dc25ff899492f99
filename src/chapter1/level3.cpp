// Level 3, "我的密码!": a three-digit door code worked out from clues. The
// note at the start gives the hundreds digit, the flower the units digit and,
// on normal and hard, the pushes that open the hidden passage the tens digit.
// On easy the good sweet brings out a stone; on normal and hard pushing D
// often enough brings out a monster. Either leads to the one code entry.
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "chapter1/chapter1.h"
#include "chapter1/maze.h"
#include "shell/state.h"
#include "shell/texts.h"
#include "text/language.h"

namespace mzq {
namespace {

constexpr int rows = 12, cols = 12;
constexpr pos start{1, 1};
constexpr pos good_sweet{3, 1};
constexpr pos bad_sweet_spot{8, 4};  // where eating the good sweet puts a bad one
constexpr pos start_gap{2, 3};       // walled on normal and hard to shut the start area
constexpr pos counter_start{1, 3};   // standing here starts the hidden step counter
constexpr pos passage{1, 4};         // the wall that enough D presses open
constexpr pos gate{10, 1};           // where the stone or monster shows up
constexpr int good_sweet_code = 3, bad_sweet_code = 4, flower_code = 5, gate_code = 6;

// The hidden step counter while it is not counting.
constexpr int counter_idle = -1;

const cell_table easy_cells = {
    {floor_code, floor_look},           {wall_code, {"墙", bright_green}},
    {door_code, {"门", dark_blue}},     {good_sweet_code, {"糖", bright_red}},
    {bad_sweet_code, {"糖", dark_red}}, {flower_code, {"花", bright_yellow}},
    {gate_code, {"石", bright_blue}}};
// Normal and hard: the same, but what shows up on the gate cell is a monster.
const cell_table monster_cells = [] {
    cell_table t = easy_cells;
    t.set(gate_code, {"怪", bright_blue});
    return t;
}();

const char* const intro =
    N_("密码游戏,都玩过吧? 特别是那种靠推理获取信息的游戏? "
       "你钻过那个洞后,眼前豁然开朗,眼前有一扇巨大的密码门 上面显示:请输入3位密码 "
       "继续探索这里,试着找找关于密码的线索吧!");
const char* const good_sweet_story =
    // TRANSLATORS: the seven (七) of the song's title is the door code's third
    // digit on easy, where nothing else names it: keep a seven in the title.
    N_("你发现了一颗糖果,你觉得应该挺好吃的, 你把糖果放进嘴里,甜滋滋的,你高兴极了, "
       "唱着《七里香》继续前进");
const char* const bad_sweet_story =
    N_("你发现了一颗糖果,你高兴极了, 觉得多吃这些糖果能让你变成超人 "
       "你一口吞下了糖果,不久就腹痛难忍,口吐白沫 你在闭上眼睛的最后一刻喊道:nm的这糖果有毒!!!");
const char* const door_story =
    N_("你来到门前,发现这个门的颜色有点不对! 你刚想离开,门自动打开了,里面漆黑一片 "
       "出于好奇,你往里面看去, 你在门内发现了一具s体 你刚想跑,一股巨大的吸力把你吸了进去");
const char* const stone_scene =
    N_("你来到突然出现的石头前,原来它才是真正的大门! 你用手触碰上面的符文,一个显示屏凭空出现 "
       "请输入密码");
const char* const monster_scene =
    N_("你来到突然出现的怪物前,怪物一口把你吞了,你来到了一个密室里! "
       "密室里有一块石头,你用手触碰上面的符文, 一个显示屏凭空出现:请输入密码!");
const char* const right_code_story =
    N_("你输完密码,石头上突然出现一条裂痕,你掉了下去 再次睁开眼时,你发现自己身处一个温馨的房间 "
       "难道......你已经回到家了吗?");
const char* const wrong_code_story =
    N_("你输完密码,却只听见一阵刺耳的警报声: 密码错误!密码错误! "
       "地上突然裂开一个口子,你尖叫着掉了下去");
const char* const fail_prompt = N_("过关失败,按任意键返回主页");

// How an attempt ends: the bad sweet and the trap door lose at once; the
// stone or the monster leads to the one code entry (code_entry), and the
// code to a right or wrong ending.
enum class ending { bad_sweet, trap_door, code_entry, wrong_code, right_code };

const ending_row<ending> endings[] = {
    {ending::bad_sweet, false, {bad_sweet_story, fail_prompt}},
    {ending::trap_door, false, {door_story, fail_prompt}},
    {ending::wrong_code, false, {wrong_code_story, fail_prompt}},
    {ending::right_code, true, {right_code_story, back_to_menu}},
};

// The locals of one attempt.
struct level3 {
    maze m = maze::copy_of(map3, rows, cols);
    pos p = start;
    int flowers = 0;              // the flower count: units digit of the hard code
    int step_goal = 7;            // D presses that open the passage: tens digit of the hard code
    int step_cnt = counter_idle;  // the hidden step counter
    bool flower_seen = false;     // the player has stood on the flower
};

// Set-up of the working copy and the two draws the level makes at every
// start, flowers first; easy and normal then fix the goal at 7.
void set_up(level3& s) {
    if (current_difficulty() != difficulty_level::easy) {
        s.m.at(good_sweet) = bad_sweet_code;
        s.m.at(start_gap) = wall_code;
    }
    s.flowers = std::rand() % 9 + 1;
    s.step_goal = std::rand() % 9 + 1;
    if (current_difficulty() != difficulty_level::hard) s.step_goal = 7;
}

std::string status_text(const level3& s) {
    // TRANSLATORS: the 1 is the door code's first digit: keep it the digit 1.
    if (!s.flower_seen) return tr("你在起点处发现一张纸条:你只有1次机会输入密码");
    // TRANSLATORS: the three is a digit of the door code on easy and normal.
    if (current_difficulty() != difficulty_level::hard)
        return tr("你在地上发现了三朵小花,十分漂亮");
    // TRANSLATORS: the hard code's clues. The count is the code's units digit,
    // and the note is a riddle that says so: a person (人) standing on top of a
    // pole (丨) is the glyph 个, as in 个位, the units place. Keep the count a
    // number and give the note a riddle whose answer is the units place.
    return fill(tr("你在地上发现了%s朵小花,十分漂亮,小花旁边放着一张纸条:一人站杆顶"),
                {std::to_string(s.flowers)});
}

void draw_turn(const level3& s) {
    cls();
    status_line(status_text(s));
    draw_grid(s.m, s.p,
              current_difficulty() == difficulty_level::easy ? easy_cells : monster_cells);
    colorclear(output_handle());
}

// D counts for the hidden step counter before its own wall test, so the
// press that opens the passage also walks into it. A blocked press counts;
// a press at the last column does not.
void count_step(level3& s) {
    if (!key_down('D') || s.p.col + 1 > cols - 2) return;
    if (s.step_cnt != counter_idle) ++s.step_cnt;
    if (s.step_cnt == s.step_goal) {
        s.m.at(passage) = floor_code;
        s.m.at(gate) = gate_code;
        s.step_cnt = counter_idle;
    }
}

// The event checks of a turn, in order; returns the ending the turn reached.
std::optional<ending> event_checks(level3& s) {
    if (s.m.at(s.p) == good_sweet_code) {
        story_interlude(good_sweet_story);
        s.m.at(good_sweet) = floor_code;
        s.m.at(bad_sweet_spot) = bad_sweet_code;
        s.m.at(gate) = gate_code;
    }
    if (s.m.at(s.p) == bad_sweet_code) return ending::bad_sweet;
    if (s.p == counter_start && s.step_cnt == counter_idle &&
        current_difficulty() != difficulty_level::easy) {
        s.step_cnt = 0;
    }
    if (s.m.at(s.p) == flower_code) s.flower_seen = true;
    if (s.m.at(s.p) == door_code) return ending::trap_door;
    if (s.m.at(s.p) == gate_code) return ending::code_entry;
    return std::nullopt;
}

// Turns until one reaches an ending.
ending play(level3& s) {
    for (;;) {
        draw_turn(s);
        pause();
        count_step(s);
        move_poll(s.m, s.p, interior(s.m));
        if (std::optional<ending> e = event_checks(s)) return *e;
    }
}

// Easy and normal take any arrangement of the digits 1, 3 and 7; hard takes
// only 1, then the goal, then the flower count. No number is wrong.
bool code_right(const level3& s, std::optional<int> code) {
    if (!code) return false;
    if (current_difficulty() == difficulty_level::hard) {
        return *code == 100 + 10 * s.step_goal + s.flowers;
    }
    for (int right : {137, 173, 317, 371, 713, 731}) {
        if (*code == right) return true;
    }
    return false;
}

// One decimal integer from the line input; what follows it on the line is
// dropped. No number, or one beyond int, gives none (a wrong code). The
// end of input propagates as input_closed.
std::optional<int> read_code() {
    std::optional<long long> n = read_int();
    drop_line();
    using int_limits = std::numeric_limits<int>;
    if (!n || *n < int_limits::min() || *n > int_limits::max()) return std::nullopt;
    return static_cast<int>(*n);
}

// The scene at the stone or monster: its text and the one code entry;
// returns the ending the code earns.
ending door_code_scene(const level3& s) {
    cls();
    print(tr(current_difficulty() == difficulty_level::easy ? stone_scene : monster_scene),
          output_handle());
    return code_right(s, read_code()) ? ending::right_code : ending::wrong_code;
}

}  // namespace

void case3(handle) {
    level_start(3, intro, after_intro::key_wait);
    level3 s;
    set_up(s);
    ending e = play(s);
    if (e == ending::code_entry) e = door_code_scene(s);
    play_ending(3, endings, e);
}

}  // namespace mzq
