// Level 2, "千万别手欠!": three rules in turn (no left, no right, no door),
// each punishing the player who obeys it or breaks it head-on. Each is passed
// by a trick: a look-alike or dim fake wall, a cheat command, and a hole in
// the outer wall (or, on hard, the door after all, since the last rule is
// drawn in the wrong colour). The rules are checked inside the key tests, so
// this level runs its own movement poll.
#include <optional>

#include "chapter1/chapter1.h"
#include "chapter1/maze.h"
#include "shell/state.h"
#include "text/language.h"

namespace mzq {
namespace {

constexpr int rows = 12, cols = 12;
constexpr pos start{1, 1};
constexpr pos landing{9, 1};  // where task 1 is passed
constexpr pos above_landing{8, 1};
constexpr pos before_door{9, 10};
constexpr pos door{10, 10};
constexpr pos hole{9, 11};
constexpr pos fake_walls[] = {{2, 1}, {6, 1}};
constexpr int command_column = 10;  // where /tp and /kill put the player

constexpr int look_alike_code = 3, dim_wall_code = 9;

const cell_table cells = {{floor_code, floor_look},
                          {wall_code, {"墙", bright_green}},
                          {door_code, {"门", bright_blue}},
                          {look_alike_code, {"樯", bright_green}},
                          {dim_wall_code, {"墙", dark_green}}};

const char* const intro =
    N_("你的头上出现了一个提示:千万别手欠! "
       "你瞬间回想起在一款名为谜阵奇趣录v2.5.0的游戏里的惨痛经历...... "
       "好在你积攒了足够的经验,继续努力吧!");
const char* const wall_story =
    N_("因为第一次的成功,你得意极了,以为自己学会了穿墙术 "
       "你猛地撞向矩阵的墙壁,墙壁质量巨好,你疼的呜哇乱叫");
const char* const illusion_story =
    N_("你想起了在家里打游戏玩坑图时的情景,每次都被幻象方块坑到 "
       "你试图穿越方块,你成功了, 你在地图的另一个地方出现......");
const char* const paint_story =
    N_("你自以为发现了一面假墙,你十分兴奋,一头撞了上去 "
       "你的头上鼓起了一个大包,你仔细一看, 发现这面墙上只是涂了一层荧光涂料......");
const char* const anti_cheat_story =
    N_("你试图开指令过关,没想到作者开了防作弊系统 "
       "看来这个办法是行不通了,你只能另寻他路...... 作者:哈哈,没想到吧!");
const char* const tp_story =
    // TRANSLATORS: T is the key of the /tp command that passes task 2 on easy
    // and normal: keep /tp.
    N_("因为一直被坑,你非常气恼,打算开指令过关,没想到真成功了 "
       "你输入了/tp指令来到了门前 但新的规则却给了你1000点暴击......");
const char* const fake_wall_story =
    N_("你发现了有几堵墙的颜色不正常! "
       "你试着用手触摸它们,果然是空心的!你赶紧顺着他们钻了进去 "
       "你成功了,你来到了地图的另一个地方......");
const char* const kill_story =
    // TRANSLATORS: K, I, L, L are the keys of the /kill command that passes
    // task 2 on hard: keep /kill.
    N_("你觉得作者太玩不起了,干脆输入了/kill,没想到这个指令生效了 "
       "你赶紧在门前面设置了重生点,你被瞬间传送到门前 但新的规则却给了你1000点暴击......");

const char* const spring_story =
    N_("你因为通过了规则1感到得意,你试图打破规则向右走,你认为规则很菜, "
       "却发现你的面前出现了一个弹簧,你被弹飞了起来,变成了一只自由的小鸟 过关失败");
const char* const spikes_story =
    N_("你试图打破规则向左走,你认为规则很菜, "
       "却忘记了在谜阵奇趣录v2.5.0里的惨痛经历 你被突然出现的尖刺扎成了刺猬 过关失败");
const char* const bounce_story =
    N_("作为一个勇士,你用尽全身力气朝门撞去,但门的弹性很好 "
       "你以卡波不能理解的角度在矩阵中咕噜噜回旋 过关失败");
const char* const door_win_story =
    N_("作为一个细心的小盆友,你发现规则的颜色不对! 你用尽全身力气朝门撞去,果然, "
       "门以卡波不能理解的角度在矩阵中咕噜噜回旋 你赶紧跑了出去 已解锁第三关:我的密码!");
const char* const hole_win_story =
    N_("你发现墙上有一个洞,你钻了过去,眼前豁然开朗 已解锁第三关:我的密码!");
const char* const loss_prompt = N_("按任意键回到首页");
const char* const win_prompt = N_("通关成功,按任意键回到首页");

// The rule on screen. Play only moves forward through them.
enum class task {
    no_left,   // task 1: do not walk left
    no_right,  // task 2: do not walk right
    no_door,   // task 3: do not enter the door
};

// How an attempt ends: a rule broken (three losses), or the way out.
enum class ending {
    spikes,    // A in task 1
    spring,    // D in task 2
    bounce,    // the door in task 3 on easy and normal
    door_win,  // the door in task 3 on hard, whose rule is wrongly coloured
    hole_win,  // D into the hole on easy and normal
};

// The hole's win returns as soon as its story is typed; the others wait.
const ending_row<ending> endings[] = {
    {ending::spikes, false, {spikes_story, loss_prompt}},
    {ending::spring, false, {spring_story, loss_prompt}},
    {ending::bounce, false, {bounce_story, loss_prompt}},
    {ending::door_win, true, {door_win_story, win_prompt}},
    {ending::hole_win, true, {hole_win_story}},
};

// The locals of one attempt.
struct level2 {
    maze m = maze::copy_of(map2, rows, cols);
    pos p = start;
    task now = task::no_left;
    int k_count = 0;  // turns of task 2 on hard with K down; likewise I and L
    int i_count = 0;
    int l_count = 0;
};

// The difficulty's changes to the fresh working copy: hard walls up the
// hole, easy makes the fake walls real.
void set_up(level2& s) {
    if (current_difficulty() == difficulty_level::hard) s.m.at(hole) = wall_code;
    if (current_difficulty() == difficulty_level::easy) {
        for (pos w : fake_walls) s.m.at(w) = wall_code;
    }
}

void draw_turn(const level2& s) {
    cls();
    switch (s.now) {
        case task::no_left:
            status_line(tr("任务1:不要向左走!"));
            break;
        case task::no_right:
            status_line(tr("任务2:不要向右走!"));
            break;
        case task::no_door:
            // The tell on hard: the wrong colour.
            status_line(tr("任务3:不要进门!"),
                        current_difficulty() == difficulty_level::hard ? dark_red : bright_magenta);
            break;
    }
    draw_grid(s.m, s.p, cells);
    colorclear(output_handle());
}

// The key tests D, A, S with the rules inside them; D and A can break a
// rule (or, D, take the hole) and so end the attempt.
std::optional<ending> test_d(level2& s, const bounds& b) {
    if (!key_down('D')) return std::nullopt;
    if (s.now == task::no_door && current_difficulty() != difficulty_level::hard &&
        s.p == before_door) {
        return ending::hole_win;
    }
    if (s.now == task::no_right) return ending::spring;
    try_move(s.m, s.p, 'D', b);
    return std::nullopt;
}

std::optional<ending> test_a(level2& s, const bounds& b) {
    if (!key_down('A')) return std::nullopt;
    if (s.now == task::no_left) return ending::spikes;
    if (s.now == task::no_right) {
        story_interlude(wall_story);
    } else {
        try_move(s.m, s.p, 'A', b);
    }
    return std::nullopt;
}

void test_s(level2& s, const bounds& b) {
    if (!key_down('S')) return;
    if (s.now == task::no_right) {
        if (s.p.row + 1 > b.bottom || s.m.at(s.p.row + 1, s.p.col) == wall_code) {
            story_interlude(wall_story);
        }
        return;
    }
    try_move(s.m, s.p, 'S', b);
}

// W at the start: easy's look-alike wall lets the player through to the
// landing cell and walls it off behind; on normal and hard it is real.
void test_w(level2& s, const bounds& b) {
    if (!key_down('W')) return;
    if (s.p == start && current_difficulty() == difficulty_level::easy) {
        s.now = task::no_right;
        s.p.row = landing.row;
        s.m.at(above_landing) = wall_code;
        story_interlude(illusion_story);
    } else if (s.p == start) {
        story_interlude(paint_story);
    } else {
        try_move(s.m, s.p, 'W', b);
    }
}

// T during task 2: /tp on easy and normal, the anti-cheat story on hard.
void test_t(level2& s) {
    if (s.now != task::no_right || !key_down('T')) return;
    if (current_difficulty() == difficulty_level::hard) {
        story_interlude(anti_cheat_story);
        return;
    }
    s.now = task::no_door;
    s.p.col = command_column;
    story_interlude(tp_story);
}

// Counts the letters of /kill during task 2 on hard, one per turn and key held.
void count_letters(level2& s) {
    if (s.now != task::no_right || current_difficulty() != difficulty_level::hard) return;
    if (key_down('K')) ++s.k_count;
    if (key_down('I')) ++s.i_count;
    if (key_down('L')) ++s.l_count;
}

// The counters only grow, so /kill fires when they first stand at exactly
// K, I, L, L and never once one has gone past.
void test_kill(level2& s) {
    if (s.k_count == 1 && s.i_count == 1 && s.l_count == 2 &&
        current_difficulty() == difficulty_level::hard && s.now == task::no_right) {
        s.now = task::no_door;
        s.p.col = command_column;
        story_interlude(kill_story);
    }
}

// One turn after the key press; returns the ending the turn reached.
std::optional<ending> play_turn(level2& s) {
    const bounds b = interior(s.m);
    if (std::optional<ending> e = test_d(s, b)) return e;
    if (std::optional<ending> e = test_a(s, b)) return e;
    test_s(s, b);
    if (s.p == door && s.now == task::no_door) {
        return current_difficulty() == difficulty_level::hard ? ending::door_win : ending::bounce;
    }
    test_w(s, b);
    test_t(s);
    count_letters(s);
    if (s.p == landing && current_difficulty() != difficulty_level::easy &&
        s.now == task::no_left) {
        story_interlude(fake_wall_story);
        s.now = task::no_right;
    }
    test_kill(s);
    return std::nullopt;
}

// Turns until one reaches an ending.
ending play(level2& s) {
    for (;;) {
        draw_turn(s);
        pause();
        if (std::optional<ending> e = play_turn(s)) return *e;
    }
}

}  // namespace

void case2(handle) {
    level_start(2, intro, after_intro::prompt);
    level2 s;
    set_up(s);
    const ending e = play(s);
    cls();  // the loop ends with a clear; the ending's screen clears again
    play_ending(2, endings, e);
}

}  // namespace mzq
