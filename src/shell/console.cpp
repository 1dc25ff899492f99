// The console toolkit over the active back end; see console.h.
#include "shell/console.h"

#include <cassert>
#include <cmath>

#include "text/language.h"
#include "text/text.h"

namespace mzq {
namespace {
backend* active = nullptr;
bool instant_mode = false;

constexpr long typing_ms_per_byte = 30;

backend& console() {
    return *active;
}

// The game's own stories mark a line end with a space; a translation, whose
// words need their spaces, marks it with "\n".
bool spaces_break_lines() {
    return screen_language() == own_language;
}
}  // namespace

void set_backend(backend* b) {
    active = b;
}
bool is_active(const backend& b) {
    return &b == active;
}

handle::handle([[maybe_unused]] const backend& b) noexcept {
    assert(is_active(b) && "a handle passed in names the active console");
}

handle output_handle() {
    return handle(console());
}
handle window_handle() {
    return handle(console());
}

void set_instant(bool on) {
    instant_mode = on;
}
bool instant() {
    return instant_mode;
}

void color(int attr) {
    console().set_color(attr);
}
bool key_down(int vk) {
    return console().key_down(vk);
}
void put(std::string_view text) {
    console().write(text);
}
void put_line(std::string_view text) {
    console().write(text);
    console().write("\n");
}
void put_cells(const cell* cells, std::size_t count) {
    console().write_cells(cells, count);
}
void flush() {
    console().flush();
}
std::string read_word() {
    return console().read_word();
}
std::optional<long long> read_int() {
    return console().read_int();
}
void drop_line() {
    console().drop_line();
}
void enter_game_screen() {
    console().enter_game_screen();
}

void colorclear(handle) {
    color(white);
}
void pause() {
    console().pause();
}

void wait(double seconds) {
    auto ms = static_cast<long>(std::trunc(seconds * 1000.0));
    if (instant_mode) ms = 0;
    console().sleep_ms(ms);
}

void cls() {
    console().clear();
}

void qd(handle) {
    console().message_box(tr("该功能暂未实现,敬请期待!"), tr("敬请期待"));
}

void logo(handle) {
    struct piece {
        const char* text;
        int attr;
    };
    // TRANSLATORS: a piece of the title 新·谜阵奇趣录, which is written in
    // seven pieces, each in its own colour: together they read as the title.
    static constexpr piece title[] = {
        {NC_("title", "新"), bright_yellow}, {"·", white},
        {NC_("title", "谜"), dark_red},      {NC_("title", "阵"), dark_yellow},
        {NC_("title", "奇"), dark_green},    {NC_("title", "趣"), dark_blue},
        {NC_("title", "录"), dark_magenta}};
    for (const auto& p : title) {
        color(p.attr);
        put(tr("title", p.text));
    }
    put("\n");
    color(white);
}

// Types the text glyph by glyph, 30 ms per GBK byte (a letter one step, a
// Chinese glyph two), against absolute deadlines so that slow writes do not
// stretch the story. Each glyph is shown as it is typed; with --instant,
// nothing is typed, and the text goes out a line at a time. It takes a copy
// of the text, as the game documents it.
void print(std::string text, handle) {  // NOLINT(performance-unnecessary-value-param)
    backend& con = console();
    const bool space_breaks = spaces_break_lines();
    color(bright_magenta);
    long long deadline = con.now_ms();
    std::string_view rest = text;
    while (!rest.empty()) {
        char32_t cp;
        std::size_t n = utf8_decode(rest, cp);
        const bool line_end = cp == U'\n' || (cp == U' ' && space_breaks);
        con.write(line_end ? std::string_view("\n") : rest.substr(0, n));
        rest.remove_prefix(n);
        if (!instant_mode || line_end) con.flush();
        deadline += typing_ms_per_byte * gbk_bytes(cp);
        if (!instant_mode) con.sleep_until(deadline);
    }
    color(white);
    con.write("\n");
    con.flush();
}

bool ends_line(std::string_view text) {
    if (text.empty()) return false;
    return text.back() == '\n' || (text.back() == ' ' && spaces_break_lines());
}

bool Ctrl_E() {
    return key_down(vk_control) && key_down('E');
}
bool exit() {
    return key_down(vk_control) && key_down('Z');
}

}  // namespace mzq
