// The control console (Ctrl+E on the main menu): page 1 sets the difficulty,
// page 2 the story display and the names of locked levels. Settings live in
// c and last for the run only. Each page is its lines and an ordered table of
// keys; after each key press the first listed key that is down decides.
#include <cstdint>
#include <iterator>
#include <optional>

#include "screens/screens.h"
#include "shell/state.h"
#include "text/language.h"

namespace mzq {
namespace {

// What a listed key does.
struct key_action {
    enum kind_t { set, turn, leave };
    int vk;
    kind_t kind;
    int arg;    // set: the word of c; turn: the page turned to
    int value;  // set: the value written
};

struct settings_page {
    void (*draw)();
    const key_action* keys;
    const key_action* keys_end;
    bool box_for_other_keys;  // page 1 answers any other key with qd's box
};

// Page 1's difficulty options; the nightmare mode is not developed and is
// never selected.
struct option {
    int attr;
    const char* text;
    std::optional<difficulty_level> mode;
};
const option options[] = {{bright_green, N_("1.简单模式"), difficulty_level::easy},
                          {bright_yellow, N_("2.普通模式"), difficulty_level::normal},
                          {bright_red, N_("3.困难模式"), difficulty_level::hard},
                          {dark_magenta, N_("4.噩梦模式(未开发)"), std::nullopt}};

void draw_page1() {
    color(grey);
    put_line(tr("控制台(第1页)"));
    // The option in force says so in its own colour.
    for (const option& o : options) {
        color(o.attr);
        put(tr(o.text));
        if (o.mode == current_difficulty()) put(tr("(已选择)"));
        put("\n");
    }
    color(grey);
    put_line(tr("按下对应数字调整难度\n"));
    color(bright_blue);
    put_line(tr("D->下一页\n单击B返回首页"));
}

void draw_page2() {
    color(grey);
    put_line(tr("控制台(第2页)"));
    color(bright_green);
    put_line(tr("游戏剧情设置:剧情显示调节(0/1)"));
    color(bright_red);
    put_line(c[hide_story] == 0 ? tr("目前状态:显示剧情") : tr("目前状态:不显示剧情"));
    color(bright_green);
    put_line(tr("游戏设置:关卡名显示调节(y/n)"));
    color(bright_red);
    put_line(c[show_all_levels] == 0 ? tr("目前状态:只显示已通过的关卡")
                                     : tr("目前状态:显示所有关卡"));
    put("\n");
    color(bright_blue);
    put_line(tr("A<-上一页\n单击B返回首页"));
}

constexpr std::int32_t word_of(difficulty_level d) {
    return static_cast<std::int32_t>(d);
}

constexpr key_action page1_keys[] = {
    {'1', key_action::set, difficulty, word_of(difficulty_level::easy)},
    {'2', key_action::set, difficulty, word_of(difficulty_level::normal)},
    {'3', key_action::set, difficulty, word_of(difficulty_level::hard)},
    {'D', key_action::turn, 2, 0},
    {'B', key_action::leave, 0, 0},
};

constexpr key_action page2_keys[] = {
    {'0', key_action::set, hide_story, 0},
    {'1', key_action::set, hide_story, 1},
    {'Y', key_action::set, show_all_levels, 1},
    {'N', key_action::set, show_all_levels, 0},
    {'A', key_action::turn, 1, 0},
    {'B', key_action::leave, 0, 0},
};

const settings_page pages[] = {
    {draw_page1, std::begin(page1_keys), std::end(page1_keys), true},
    {draw_page2, std::begin(page2_keys), std::end(page2_keys), false},
};

// The first key of the page's table that is down, or nullptr.
const key_action* first_down(const settings_page& p) {
    for (const key_action* k = p.keys; k != p.keys_end; ++k) {
        if (key_down(k->vk)) return k;
    }
    return nullptr;
}

}  // namespace

void ctrl(handle h, handle window) {
    int page = 1;  // kept across redraws, so page 2 stays up after a change
    for (;;) {
        const settings_page& p = pages[page - 1];
        cls();
        p.draw();
        colorclear(h);
        pause();
        const key_action* k = first_down(p);
        if (k == nullptr) {
            if (p.box_for_other_keys) qd(window);
            continue;
        }
        switch (k->kind) {
            case key_action::set:
                c[k->arg] = k->value;
                break;
            case key_action::turn:
                page = k->arg;
                break;
            case key_action::leave:
                return;
        }
    }
}

}  // namespace mzq
