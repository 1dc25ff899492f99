// The typewriter's pacing of level 1's story through the pty in real time,
// the same story on a console whose every write is slow, and the three
// seconds the level briefing waits.
#include <cmath>
#include <cstdio>
#include <thread>

#include "chapter1/chapter1.h"
#include "platform/scripted/scripted.h"
#include "pty_bench.h"
#include "shell/console.h"
#include "shell/state.h"
#include "text/text.h"

namespace bench {
namespace {

// Level 1's story as the typewriter lays it out (each space a line break),
// from the game itself on the scripted console.
std::string level1_story() {
    mzq::reset_state();
    mzq::scripted_backend con;
    mzq::set_backend(&con);
    mzq::set_instant(true);
    try {
        mzq::case1(con);
    } catch (const mzq::input_closed&) {
    }
    mzq::set_backend(nullptr);
    const std::string& t = con.transcript();
    std::size_t prompt = t.find("按任意键继续游戏");
    if (prompt == std::string::npos || prompt < 1) fail("level 1 typed no story");
    return t.substr(0, prompt - 1);  // print's closing line break is no glyph
}

// The story's length in GBK bytes: ASCII 1, any other character 2.
long gbk_length(std::string_view utf8) {
    long n = 0;
    while (!utf8.empty()) {
        char32_t cp;
        utf8.remove_prefix(mzq::utf8_decode(utf8, cp));
        n += mzq::gbk_bytes(cp);
    }
    return n;
}

struct pacing_figures {
    long bytes = 0;
    double expected_s = 0, elapsed_s = 0, slow_elapsed_s = 0;
    double briefing_s = 0;  // the briefing's wait(3), from its frame to the story's first glyph
};

// The story typed through the pty in real time: from its first glyph's
// arrival to the prompt's; and the briefing's three seconds before it.
void pace_story(const std::string& story, pacing_figures& f) {
    session s(the_game.launch({1, 10, 10}, false));
    log_in(s, the_game, code_for_level(1));
    std::size_t at = s.size();
    s.send("1");
    at = settled_after(s, "开始冒险吧", at);
    s.send("4");
    at = settled_after(s, "游戏将在3秒后开始", at);
    char32_t first;
    std::size_t first_len = mzq::utf8_decode(story, first);
    std::size_t first_at = must_see(s, story.substr(0, first_len), at, 10) - 1;
    std::size_t prompt_at = must_see(s, "按任意键继续游戏", first_at, 30) - 1;
    f.elapsed_s =
        static_cast<double>(ns_of(s.arrival(prompt_at)) - ns_of(s.arrival(first_at))) / 1e9;
    f.briefing_s = static_cast<double>(ns_of(s.arrival(first_at)) - ns_of(s.arrival(at - 1))) / 1e9;
}

// A console whose every flush takes slow_ms of real time (a slow terminal);
// print's pacing on it, on the real clock.
class slow_console : public mzq::backend {
  public:
    explicit slow_console(int slow_ms) : slow_ms_(slow_ms) {}
    void write(std::string_view) override {}
    void set_color(int) override {}
    void write_cells(const mzq::cell*, std::size_t) override {}
    void clear() override {}
    void flush() override { std::this_thread::sleep_for(std::chrono::milliseconds(slow_ms_)); }
    void pause() override {}
    bool key_down(int) override { return false; }
    void sleep_ms(long ms) override { sleep_until(now_ms() + ms); }
    void sleep_until(long long ms) override {
        std::this_thread::sleep_until(mzq::pty::steady::time_point(std::chrono::milliseconds(ms)));
    }
    long long now_ms() override { return now_ns() / 1000000; }
    std::string read_word() override { return {}; }
    std::optional<long long> read_int() override { return 0; }
    void drop_line() override {}
    void message_box(std::string_view, std::string_view) override {}

  private:
    int slow_ms_;
};

void pace_on_slow_terminal(const std::string& story, int slow_ms, pacing_figures& f) {
    slow_console con(slow_ms);
    mzq::set_backend(&con);
    mzq::set_instant(false);
    nanos t0 = now_ns();
    mzq::print(story, con);
    f.slow_elapsed_s = static_cast<double>(now_ns() - t0) / 1e9;
    mzq::set_backend(nullptr);
}

}  // namespace

void pacing_part() {
    std::fprintf(stderr, "pacing\n");
    const std::string story = level1_story();
    pacing_figures pace;
    pace.bytes = gbk_length(story);
    pace.expected_s = static_cast<double>(pace.bytes) * 0.030;
    pace_story(story, pace);
    pace_on_slow_terminal(story, config.slow_write_ms, pace);
    double err = (pace.elapsed_s / pace.expected_s - 1) * 100;
    row("typewriter: level 1 story, " + std::to_string(pace.bytes) + " GBK bytes, s",
        fmt("%.3f", pace.elapsed_s), "", "", "",
        "n × 30 ms = " + fmt("%.2f", pace.expected_s) + " ± 1 % (" + fmt("%+.2f", err) + " %)",
        met(std::abs(err) <= 1));
    double wait_err = (pace.briefing_s / 3 - 1) * 100;
    row("wait(3) of the level briefing, s", fmt("%.3f", pace.briefing_s), "", "", "",
        "3.00 ± 1 % (" + fmt("%+.2f", wait_err) + " %)", met(std::abs(wait_err) <= 1));
    double slow_err = (pace.slow_elapsed_s / pace.expected_s - 1) * 100;
    row("the same story, each write taking " + std::to_string(config.slow_write_ms) + " ms, s",
        fmt("%.3f", pace.slow_elapsed_s), "", "", "", "± 1 % (" + fmt("%+.2f", slow_err) + " %)",
        met(std::abs(slow_err) <= 1));
}

}  // namespace bench
