// The game's screens stated whole, as a player sees them: the login prompt,
// the main menu, the level list and a level's briefing, the control
// console's pages and the achievements. The scripted-play tests compare the
// scripted console's frames with them, the end-to-end tests the real
// terminal's screen.
#pragma once

#include <string>

#include "shell/state.h"
#include "support/frames.h"

namespace mzq::test {

// The start-up dialogue's first question, before anything is typed.
inline frame login_prompt() {
    return {{"离线登录", 8}, {"请输入读档码(./file/userdata.txt)", 10}};
}

// The main menu without news; the chapter line is green once all five
// levels are cleared.
inline frame main_menu(int progress) {
    return {title_line(),
            {"请选择想要游玩的章节:", 8},
            progress > 4 ? shown_line("第一章节:矩阵探秘(已通关)", 10)
                         : shown_line("第一章节:矩阵探秘(冒险中)", 12),
            {"第二章节:敬请期待", 8},
            {"成就列表:按下数字9查看", 7},
            {"", 7},
            {"想要查看游戏动态?按Ctrl+Z查看公告!", 9},
            {"冷知识:按下Ctrl+E即可进入控制台!", 14},
            {"按数字0对游戏进度进行存档", 13},
            {"", 13},
            {"当前版本:v0.5 ", 14}};
}

// The line on standard error after error 0x01, once the terminal is restored:
// in English, the tests' C locale being no language the game speaks.
inline shown_line code_help_line() {
    return {
        "mzq: a save code is the 4 characters shown when you save, e.g. Ka0n; K00n starts a "
        "new game",
        default_color};
}

// The line that key 0 leaves under the menu for a second.
inline shown_line saved_line(const std::string& code) {
    return {"./file/userdata.txt修改已生效:" + code, 4};
}

// The titles of chapter 1's levels, 1 to 5.
inline const char* level_title(int level) {
    static const char* const titles[] = {"第一关:初探矩阵", "第二关:千万别手欠!",
                                         "第三关:我的密码!", "第四关:两面夹击",
                                         "第五关:天黑请闭眼"};
    return titles[level - 1];
}

// The level list at this progress: cleared levels bright green, the level in
// progress bright red, locked ones grey, named only when show_all is set.
inline frame level_list(int progress, bool show_all) {
    frame f = {{"开始冒险吧!", 8}};
    for (int n = 1; n <= 5; ++n) {
        const std::string title = level_title(n);
        if (n <= progress) {
            f.emplace_back(title + "(已通关)", 10);
        } else if (n == progress + 1) {
            f.emplace_back(title + "(冒险中)", 12);
        } else {
            const std::string number = title.substr(0, title.find(':'));
            f.emplace_back(show_all ? title + "(未解锁)" : number + ":暂未解锁", 8);
        }
    }
    f.emplace_back(show_all ? "第六关:大逃亡(敬请期待)" : "第六关:暂未制作,敬请期待!", 8);
    f.emplace_back("", 8);
    f.emplace_back("如果想游玩关卡,请按下关卡编号+3对应的数字按键", 9);
    f.emplace_back("小贴士:单击按键B即可返回首页!", 9);
    return f;
}

// A level's briefing at a difficulty: the title, the level, the mode in its
// colour, the rating, and for levels 1 to 4 the start line.
inline frame briefing(int level, difficulty_level d) {
    static const char* const ratings[5][3] = {
        {"综合难度:1.0 坑人指数:0.5", "综合难度:1.0 坑人指数:0.6", "综合难度:1.0 坑人指数:0.6"},
        {"综合难度:1.1 坑人指数:0.6", "综合难度:1.1 坑人指数:0.7", "综合难度:1.1 坑人指数:0.8"},
        {"综合难度:1.0 坑人指数:0.9", "综合难度:1.0 坑人指数:1.0", "综合难度:1.1 坑人指数:1.0"},
        {"综合难度:1.0 坑人指数:0.9", "综合难度:1.1 坑人指数:1.0", "综合难度:1.2 坑人指数:1.0"},
        {"综合难度:1.1 坑人指数:0.9", "综合难度:1.1 坑人指数:0.9", "综合难度:1.2 坑人指数:1.0"},
    };
    static const struct {
        const char* name;
        int color;
    } modes[] = {{"简单模式", 10}, {"普通模式", 14}, {"困难模式", 12}};
    const int m = static_cast<int>(d) - 1;
    const auto& mode = modes[m];
    frame f = {title_line(),
               {level_title(level), 7},
               spans({{"当前难度:", 8}, {mode.name, mode.color}}),
               {ratings[level - 1][m], 13}};
    if (level <= 4) f.emplace_back("游戏将在3秒后开始", 3);
    return f;
}

// The control console's first page with a difficulty selected.
inline frame console_page1(difficulty_level selected) {
    auto option = [selected](const char* text, difficulty_level d) {
        return std::string(text) + (d == selected ? "(已选择)" : "");
    };
    return {{"控制台(第1页)", 8},
            {option("1.简单模式", difficulty_level::easy), 10},
            {option("2.普通模式", difficulty_level::normal), 14},
            {option("3.困难模式", difficulty_level::hard), 12},
            {"4.噩梦模式(未开发)", 5},
            {"按下对应数字调整难度", 8},
            {"", 8},
            {"D->下一页", 9},
            {"单击B返回首页", 9}};
}

// The control console's second page under these settings.
inline frame console_page2(bool story_hidden, bool all_levels) {
    return {{"控制台(第2页)", 8},
            {"游戏剧情设置:剧情显示调节(0/1)", 10},
            {story_hidden ? "目前状态:不显示剧情" : "目前状态:显示剧情", 12},
            {"游戏设置:关卡名显示调节(y/n)", 10},
            {all_levels ? "目前状态:显示所有关卡" : "目前状态:只显示已通过的关卡", 12},
            {"", 12},
            {"A<-上一页", 9},
            {"单击B返回首页", 9}};
}

// The achievements screen: each name green when earned and grey when not,
// with the matching description in white.
inline frame achievements(bool first, bool second) {
    const char* const locked = "获得条件:-\n描述:-\n该成就暂未解锁,快去冒险模式探险吧!";
    frame f = {{"成就列表(2)", 9}, {"成就1:[数学天才!]", first ? 10 : 8}};
    f = f + lines_of(std::string("获得难度:简单\n") +
                         (first ? "获得条件:在第四关内使用电视收听喵喵的发言\n"
                                  "描述:谁教你这么计算的???"
                                : locked),
                     7);
    f.emplace_back("成就2:[极限拉扯I]", second ? 10 : 8);
    f = f + lines_of(std::string("获得难度:中等\n") +
                         (second ? "获得条件:在第五关触发机制怪并在追逐中成功抵达终点\n"
                                   "描述:都说怪物很厉害,原来不过如此!"
                                 : locked),
                     7);
    return f + lines_of("\n按任意键返回首页", 7);
}

}  // namespace mzq::test
