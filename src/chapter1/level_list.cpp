// The chapter-1 level list and the level briefings. The list shows each
// level as cleared, in progress or locked by the progress cs[1]; keys 4 to 8
// open the briefing of levels 1 to 5, which starts the level after three
// seconds. Whatever the level's outcome, the player lands on the main menu.
#include <string>

#include "chapter1/chapter1.h"
#include "shell/state.h"
#include "text/language.h"

namespace mzq {
namespace {

// One level of the list: its title, its line while locked and names are
// hidden, its key, the level function and its rating per difficulty.
struct level_entry {
    const char* title;
    const char* locked;
    int key;
    void (*run)(handle);
    const char* rating[3];  // easy, normal, hard
};

constexpr level_entry levels[] = {
    {N_("第一关:初探矩阵"),
     "",
     '4',
     case1,
     {N_("综合难度:1.0 坑人指数:0.5"), N_("综合难度:1.0 坑人指数:0.6"),
      N_("综合难度:1.0 坑人指数:0.6")}},
    {N_("第二关:千万别手欠!"),
     N_("第二关:暂未解锁"),
     '5',
     case2,
     {N_("综合难度:1.1 坑人指数:0.6"), N_("综合难度:1.1 坑人指数:0.7"),
      N_("综合难度:1.1 坑人指数:0.8")}},
    {N_("第三关:我的密码!"),
     N_("第三关:暂未解锁"),
     '6',
     case3,
     {N_("综合难度:1.0 坑人指数:0.9"), N_("综合难度:1.0 坑人指数:1.0"),
      N_("综合难度:1.1 坑人指数:1.0")}},
    {N_("第四关:两面夹击"),
     N_("第四关:暂未解锁"),
     '7',
     case4,
     {N_("综合难度:1.0 坑人指数:0.9"), N_("综合难度:1.1 坑人指数:1.0"),
      N_("综合难度:1.2 坑人指数:1.0")}},
    {N_("第五关:天黑请闭眼"),
     N_("第五关:暂未解锁"),
     '8',
     case5,
     {N_("综合难度:1.1 坑人指数:0.9"), N_("综合难度:1.1 坑人指数:0.9"),
      N_("综合难度:1.2 坑人指数:1.0")}},
};
constexpr int level_count = sizeof levels / sizeof levels[0];

// The difficulty as the briefing names it, in its colour; in the order of a
// level's ratings.
struct mode_look {
    difficulty_level mode;
    const char* name;
    int attr;
};
constexpr mode_look modes[] = {{difficulty_level::easy, N_("简单模式"), bright_green},
                               {difficulty_level::normal, N_("普通模式"), bright_yellow},
                               {difficulty_level::hard, N_("困难模式"), bright_red}};

// Level n (from 1) opens once the levels before it are cleared.
bool is_open(int n, int progress) {
    return progress >= n - 1;
}

// One list line: cleared in bright green, in progress in bright red, locked
// in grey with or without its name.
void list_line(int n, int progress) {
    const level_entry& level = levels[n - 1];
    std::string title = tr(level.title);
    if (progress >= n) {
        color(bright_green);
        put_line(title + tr("(已通关)"));
    } else if (progress == n - 1) {
        color(bright_red);
        put_line(title + tr("(冒险中)"));
    } else {
        color(grey);
        put_line(c[show_all_levels] == 0 ? std::string(tr(level.locked)) : title + tr("(未解锁)"));
    }
}

void draw_list() {
    cls();
    color(grey);
    put_line(tr("开始冒险吧!"));
    color(white);
    for (int n = 1; n <= level_count; ++n) list_line(n, cs[1]);
    color(grey);
    put(c[show_all_levels] == 0 ? tr("第六关:暂未制作,敬请期待!") : tr("第六关:大逃亡(敬请期待)"));
    put("\n\n");
    color(bright_blue);
    put(tr("如果想游玩关卡,请按下关卡编号+3对应的数字按键\n小贴士:单击按键B即可返回首页!"));
    put("\n\n");
    color(white);
}

// The briefing of level n: title, difficulty and rating, three seconds'
// notice (levels 1 to 4 say so), then the level itself.
void briefing(int n) {
    const level_entry& level = levels[n - 1];
    cls();
    logo(output_handle());
    color(white);
    put_line(tr(level.title));
    color(grey);
    put(tr("当前难度:"));
    for (int m = 0; m < 3; ++m) {
        if (modes[m].mode != current_difficulty()) continue;
        color(modes[m].attr);
        put_line(tr(modes[m].name));
        color(bright_magenta);
        put_line(tr(level.rating[m]));
    }
    if (n <= 4) {
        color(dark_cyan);
        put_line(tr("游戏将在3秒后开始"));
    }
    wait(3);
    level.run(output_handle());
}

}  // namespace

// Only the first key that holds acts: an open level's key, then B. A key of
// a level that is not open yet falls through to the next test.
void ch_case1(handle) {
    for (;;) {
        draw_list();
        pause();
        for (int n = 1; n <= level_count; ++n) {
            if (key_down(levels[n - 1].key) && is_open(n, cs[1])) {
                briefing(n);
                return;
            }
        }
        if (key_down('B')) return;
    }
}

}  // namespace mzq
