// The console toolkit over the active back end; see console.h.
#include "shell/console.h"

#include <cmath>

#include "text/text.h"

namespace mzq {
namespace {
backend* active = nullptr;
bool instant_mode = false;

constexpr long typing_ms_per_byte = 30;
}  // namespace

void set_backend(backend* b) {
    active = b;
}
backend& console() {
    return *active;
}
void set_instant(bool on) {
    instant_mode = on;
}
bool instant() {
    return instant_mode;
}

void color(handle h, int attr) {
    h.set_color(attr);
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

void colorclear(handle h) {
    color(h, 7);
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

void qd(handle window) {
    window.message_box("该功能暂未实现,敬请期待!", "敬请期待");
}

void logo(handle h) {
    static constexpr struct {
        const char* glyph;
        int attr;
    } title[] = {{"新", 14}, {"·", 7}, {"谜", 4}, {"阵", 6}, {"奇", 2}, {"趣", 1}, {"录", 5}};
    for (const auto& g : title) {
        color(h, g.attr);
        h.write(g.glyph);
    }
    h.write("\n");
    color(h, 7);
}

// Types the text glyph by glyph, 30 ms per GBK byte, against absolute
// deadlines so that slow writes do not stretch the story.
void print(std::string text, handle h) {
    color(h, 13);
    long long deadline = h.now_ms();
    std::string_view rest = text;
    while (!rest.empty()) {
        char32_t cp;
        std::size_t n = utf8_decode(rest, cp);
        h.write(cp == U' ' ? std::string_view("\n") : rest.substr(0, n));
        h.flush();
        rest.remove_prefix(n);
        deadline += typing_ms_per_byte * gbk_bytes(cp);
        if (!instant_mode) h.sleep_until(deadline);
    }
    color(h, 7);
    h.write("\n");
}

bool Ctrl_E() {
    return key_down(vk_control) && key_down('E');
}
bool exit() {
    return key_down(vk_control) && key_down('Z');
}

}  // namespace mzq
