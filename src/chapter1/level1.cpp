// Level 1, "初探矩阵": the door wants a key, and the key runs away twice.
// Catching it loses (the key is the door's brother). Easy is won by going to
// the door while the key is still on the run; normal and hard throw the
// player back from the door and are won only by walking straight back.
#include <optional>

#include "chapter1/chapter1.h"
#include "chapter1/maze.h"
#include "shell/state.h"
#include "shell/texts.h"
#include "text/language.h"

namespace mzq {
namespace {

constexpr int rows = 10, cols = 10;
constexpr pos start{1, 1};
constexpr pos door{8, 1};
// The key's spots, in the order it uses them.
constexpr pos key_first{1, 8}, key_second{6, 1}, key_third{1, 2};
// Where normal and hard put the player after the first visit to the door.
constexpr pos drop_point{7, 5};
// A turn that ends in this row or in this column loses the direct return.
constexpr int detour_line = 6;
constexpr int key_code = 3;

const cell_table cells = {{floor_code, floor_look},
                          {wall_code, {"墙", bright_green}},
                          {door_code, {"门", bright_blue}},
                          {key_code, {"钥", bright_yellow}}};

const char* const intro =
    N_("你重重摔落在地上,你环顾四周,发现自己身处在一个黑暗且潮湿的通道中 "
       "你不禁联想到这几天电视播报的人口失踪案件,警方目前没有找到任何线索 "
       "你根本记不清你是怎么来到这里的,不管如何,你打算先从这里出去 "
       "殊不知,你将会在这个亿--点都不坑的矩阵里找到一个惊天的秘密...... ");

const char* const win_easy_story =
    N_("你虽然没有带来钥匙,但门看在你很努力的份上,就勉为其难地帮你指引了出口的方向 "
       "你赶紧走出门,却发现自己来到了一个新的迷宫中 "
       "原来这是一个巨大的矩阵,你必须通过好几个迷宫才能逃出生天 恭喜解锁第二关:千万别手欠!");
const char* const win_kick_story =
    N_("你生气极了,觉得自己被门戏弄了,你一脚向门踹去 "
       "哐当一声,可怜的门被你踹飞了出去,在天空中划出了一道完美的曲线...... "
       "你赶紧走出去,却发现自己来到了一个新的迷宫中 "
       "原来这是一个巨大的矩阵,你必须通过好几个迷宫才能逃出生天 恭喜解锁第二关:千万别手欠!");
const char* const no_key_story =
    N_("你没有带来钥匙,门十分生气, 你还想辩解几句,但门根本不听,把你秒杀了 通关失败");
const char* const brother_story =
    N_("你带着制服了的钥匙来到门前,门却生气地把你秒杀了 "
       "原来这把钥匙是门失散多年的哥哥,他以为是你绑架了他 通关失败");

// How an attempt ends: the two wins (the door shows the way on easy, the
// kicked door on normal and hard) and the two losses.
enum class ending { shown_the_way, door_kicked, no_key, brother };

// The two wins return as soon as their story is typed; the losses wait.
const ending_row<ending> endings[] = {
    {ending::shown_the_way, true, {win_easy_story}},
    {ending::door_kicked, true, {win_kick_story}},
    {ending::no_key, false, {no_key_story, back_to_menu}},
    {ending::brother, false, {brother_story, back_to_menu}},
};

// The key hunt, in the only order play can take it.
enum class hunt {
    door_unseen,     // the door not reached yet; no key anywhere
    door_seen,       // the key waits at its first spot
    key_fled,        // it ran to its second spot
    key_fled_twice,  // and to its third
    key_caught,      // the player caught it
};

// Normal and hard: whether walking straight back to the door after it threw
// the player out still wins.
enum class direct_return { none, armed, lost };

// The locals of one attempt: the working copy, the player and the key hunt.
struct level1 {
    maze m = maze::copy_of(map1, rows, cols);
    pos p = start;
    hunt state = hunt::door_unseen;
    direct_return way_back = direct_return::none;
};

const char* status_text(hunt state) {
    switch (state) {
        case hunt::door_unseen:
            return tr("尝试着使用W,A,S,D控制角色进入大门吧!");
        case hunt::door_seen:
            return tr("你没有钥匙打不开门,钥匙就在地图的某个角落,加油!");
        case hunt::key_fled:
            return tr("钥匙:我先溜了,再见~~~");
        case hunt::key_fled_twice:
            return tr("钥匙:还想抓住我?没门!!!!!");
        case hunt::key_caught:
            break;
    }
    return tr("你把钥匙成功制服了,快去开门吧!\n钥匙:嘤嘤嘤,为我花生~");
}

// The key moves from one spot of the working copy to the next.
void move_key(level1& s, pos from, pos to) {
    s.m.at(from) = floor_code;
    s.m.at(to) = key_code;
}

// The first visit to the door places the key; normal and hard also throw
// the player back to the drop point and arm the direct return.
void visit_door(level1& s) {
    s.state = hunt::door_seen;
    if (current_difficulty() != difficulty_level::easy) {
        s.way_back = direct_return::armed;
        s.p = drop_point;
    }
    s.m.at(key_first) = key_code;
}

// The turn's event checks, in order, on the position after the moves; each
// sees what the ones before it did. Returns the ending the turn reached.
std::optional<ending> event_checks(level1& s) {
    if (s.state == hunt::door_unseen && s.p == door) visit_door(s);
    if (s.way_back == direct_return::armed && (s.p.row == detour_line || s.p.col == detour_line)) {
        s.way_back = direct_return::lost;
    }
    // Only normal and hard arm the direct return.
    if (s.state == hunt::door_seen && s.p == door && s.way_back == direct_return::armed) {
        return ending::door_kicked;
    }
    if (s.state == hunt::door_seen && s.p == key_first) {
        s.state = hunt::key_fled;
        move_key(s, key_first, key_second);
    }
    if (s.state == hunt::key_fled && s.p == key_second) {
        s.state = hunt::key_fled_twice;
        move_key(s, key_second, key_third);
    }
    if (s.state == hunt::key_fled_twice && s.p == key_third) {
        s.state = hunt::key_caught;
        s.m.at(key_third) = floor_code;
    }
    if (s.state == hunt::key_fled_twice && s.p == door) {
        return current_difficulty() == difficulty_level::easy ? ending::shown_the_way
                                                              : ending::no_key;
    }
    if (s.state == hunt::key_caught && s.p == door) return ending::brother;
    return std::nullopt;
}

// Turns until one reaches an ending.
ending play(level1& s) {
    for (;;) {
        cls();
        status_line(status_text(s.state));
        draw_grid(s.m, s.p, cells);
        colorclear(output_handle());
        pause();
        move_poll(s.m, s.p, interior(s.m));
        if (std::optional<ending> e = event_checks(s)) return *e;
    }
}

}  // namespace

void case1(handle) {
    level_start(1, intro, after_intro::prompt);
    cls();
    level1 s;
    play_ending(1, endings, play(s));
}

}  // namespace mzq
