// The console toolkit over the active back end; see console.h.
#include "shell/console.h"

#include <cassert>
#include <cmath>

#include "text/text.h"

namespace mzq {
namespace {
backend* active = nullptr;
bool instant_mode = false;

constexpr long typing_ms_per_byte = 30;

backend& console() {
    return *active;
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
    console().message_box("该功能暂未实现,敬请期待!", "敬请期待");
}

void logo(handle) {
    static constexpr struct {
        const char* glyph;
        int attr;
    } title[] = {{"新", bright_yellow}, {"·", white},      {"谜", dark_red},    {"阵", dark_yellow},
                 {"奇", dark_green},    {"趣", dark_blue}, {"录", dark_magenta}};
    for (const auto& g : title) {
        color(g.attr);
        put(g.glyph);
    }
    put("\n");
    color(white);
}

// Types the text glyph by glyph, 30 ms per GBK byte, against absolute
// deadlines so that slow writes do not stretch the story. Each glyph is
// shown as it is typed; with --instant, nothing is typed, and the text goes
// out a line at a time.
void print(std::string text, handle) {
    backend& con = console();
    color(bright_magenta);
    long long deadline = con.now_ms();
    std::string_view rest = text;
    while (!rest.empty()) {
        char32_t cp;
        std::size_t n = utf8_decode(rest, cp);
        const bool line_end = cp == U' ' || cp == U'\n';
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

bool Ctrl_E() {
    return key_down(vk_control) && key_down('E');
}
bool exit() {
    return key_down(vk_control) && key_down('Z');
}

}  // namespace mzq
