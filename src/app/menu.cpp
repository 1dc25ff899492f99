// The main menu: the chapters, the hints at the side screens, the save key
// and the version, then whatever the held keys ask for.
#include "app/menu.h"

#include "chapter1/chapter1.h"
#include "save/login.h"
#include "save/save_code.h"
#include "screens/screens.h"
#include "shell/state.h"
#include "text/language.h"

namespace mzq {
namespace {

// Key 0: save, and show the code under the menu for a second.
void save_from_menu() {
    std::string code = out(coin, cs[1], ac);
    if (output(code)) {
        color(dark_red);
        put(fill(tr("%s修改已生效:"), {save_path}));
        put_line(code);
    } else {
        report_save_failure(code);
    }
    color(white);
    wait(1);
}

}  // namespace

void draw_menu() {
    cls();
    logo(output_handle());
    color(grey);
    put_line(tr("请选择想要游玩的章节:"));
    color(cs[1] > 4 ? bright_green : bright_red);
    put_line(cs[1] > 4 ? tr("第一章节:矩阵探秘(已通关)") : tr("第一章节:矩阵探秘(冒险中)"));
    color(grey);
    put_line(tr("第二章节:敬请期待"));
    color(white);
    put(tr("成就列表:按下数字9查看\n\n"));
    color(bright_blue);
    put_line(tr("想要查看游戏动态?按Ctrl+Z查看公告!"));
    color(bright_yellow);
    put_line(tr("冷知识:按下Ctrl+E即可进入控制台!"));
    color(bright_magenta);
    put(tr("按数字0对游戏进度进行存档\n\n"));
    color(bright_yellow);
    put(tr("当前版本:v0.5 "));
    if (content == "1") {
        color(bright_red);
        put_line(tr("最新版本:v1.0+"));
    }
    put("\n");
    color(white);
}

// Every poll that holds acts in turn, each seeing the keys of its own moment.
void menu_pass() {
    const handle h = output_handle();
    draw_menu();
    pause();
    if (key_down('0')) save_from_menu();
    if (key_down('9')) {
        cls();
        atimet(h);
    }
    if (Ctrl_E()) {
        cls();
        ctrl(h, window_handle());
    }
    if (exit()) {
        cls();
        notice(h);
    }
    if (key_down('1')) {
        cls();
        ch_case1(h);
    }
}

int run_game() {
    const handle h = output_handle();
    cs[0] = cs[1] = cs[2] = 0;
    try {
        int failure = read(h);
        if (failure != 0) return failure;
        enter_game_screen();
        for (;;) menu_pass();
    } catch (const input_closed&) {
        return 0;
    }
}

}  // namespace mzq
