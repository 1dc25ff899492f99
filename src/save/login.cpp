// The start-up dialogue; see login.h.
#include "save/login.h"

#include <cstddef>
#include <string>
#include <utility>

#include "save/news.h"
#include "save/save_code.h"
#include "shell/state.h"
#include "text/language.h"

namespace mzq {
namespace {

std::string prompt_note;

// A bright red error line, the one-second wait, back to white.
void report_error(const char* text) {
    color(bright_red);
    put_line(text);
    wait(1);
    colorclear(output_handle());
}

// A typed code may be short: a missing position reads as byte 0, which is in
// no alphabet.
char code_at(const std::string& code, std::size_t i) {
    return i < code.size() ? code[i] : '\0';
}

}  // namespace

void set_prompt_note(std::string line) {
    prompt_note = std::move(line);
}

int read(handle h) {
    color(grey);
    put_line(tr("离线登录"));
    color(bright_green);
    put_line(fill(tr("请输入读档码(%s)"), {save_path}));
    if (!prompt_note.empty()) {
        color(grey);
        put_line(prompt_note);
    }
    colorclear(h);

    // Coins, then achievements, then progress: an achievement error is
    // reported before a progress error.
    const std::string code = read_word();
    coin = in_coin(code);
    char_change(code_at(code, 2), ac, h);
    auto progress = progress_of(code_at(code, 1));
    if (!progress) {
        report_error(tr("读入存档码错误,代码:0x01"));
        return 1;
    }
    cs[1] = *progress;

    color(bright_green);
    put_line(tr("是否允许该程序访问您的网络?(0/1)"));
    colorclear(h);
    // Text that is no number counts as 0; whatever else is on the answer's
    // line is dropped, so that it does not reach a later read.
    long long answer = read_int().value_or(0);
    drop_line();
    if (answer == 1) {
        content = fetch_news();
    } else if (answer != 0) {
        report_error(tr("读入数据错误,代码:0x11"));
        return -1;
    }
    cls();
    return 0;
}

}  // namespace mzq
