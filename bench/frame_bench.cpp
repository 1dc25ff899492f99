// A key's whole way through each level, as the terminal console takes it:
// the level's turn (the movement poll, its events, the clear, the status line
// and the grid drawn by the level's own code) into the terminal's screen,
// and the update that the console would write (all but the system calls).
// For comparison, the update alone from the first frame to the next, and the
// whole frame painted afresh.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "chapter1/chapter1.h"
#include "level_scripts.h"
#include "platform/screen/frame_diff.h"
#include "platform/screen/terminal_screen.h"
#include "shell/console.h"
#include "shell/state.h"

namespace mzq::bench {
namespace {

constexpr int term_rows = 24, term_cols = 80;

// The console of a key's way: the game's output goes into a terminal's
// screen, and each key wait makes the update (kept, not written) and then
// asks more() whether another key comes. The keys step the player back and
// forth: the level's first step, then its opposite, and so on.
class key_console : public backend {
  public:
    key_console(char first_step, std::function<bool()> more)
        : first_(first_step == 'a' ? 'A' : 'D'), more_(std::move(more)), screen_(true) {
        screen_.restart(term_rows, term_cols);
    }

    void write(std::string_view utf8) override { screen_.write(utf8); }
    void set_color(int attr) override { screen_.set_color(attr); }
    void write_cells(const cell* cells, std::size_t count) override {
        screen_.write_cells(cells, count);
    }
    void clear() override { screen_.clear(); }
    void flush() override {}

    void pause() override {
        if (keep_frames_) frames_.push_back(screen_.frame());
        bytes_ += screen_.update(screen_.frame(), false).size();
        ++keys_;
        if (!more_()) throw input_closed{};
        key_ = key_ == first_ ? (first_ == 'D' ? 'A' : 'D') : first_;
    }
    bool key_down(int vk) override { return vk == key_; }

    void sleep_ms(long) override {}
    void sleep_until(long long) override {}
    long long now_ms() override { return 0; }
    std::string read_word() override { throw input_closed{}; }
    std::optional<long long> read_int() override { throw input_closed{}; }
    void drop_line() override {}
    void message_box(std::string_view, std::string_view) override {}

    void keep_frames() { keep_frames_ = true; }
    const std::vector<screen>& frames() const { return frames_; }
    double bytes_per_key() const { return keys_ > 0 ? static_cast<double>(bytes_) / keys_ : 0; }

  private:
    const char first_;
    char key_ = 0;  // none down before the first wait
    std::function<bool()> more_;
    terminal_screen screen_;
    bool keep_frames_ = false;
    std::vector<screen> frames_;  // the frame at each key wait, when kept
    std::size_t bytes_ = 0;
    long keys_ = 0;
};

// Plays the level on con from its start with the story hidden; false once
// con has no more keys, true when the level ended by itself.
bool play_level(int level, key_console& con) {
    static void (*const levels[])(handle) = {case1, case2, case3, case4, case5};
    reset_state();
    cs[1] = level - 1;
    c[hide_story] = 1;
    set_instant(true);
    set_backend(&con);
    bool ended = true;
    try {
        levels[level - 1](con);
    } catch (const input_closed&) {
        ended = false;
    }
    set_backend(nullptr);
    return ended;
}

// A level's first frame and the frame after its first step.
struct level_frames {
    screen first{term_rows, term_cols};
    screen second{term_rows, term_cols};
};

const level_frames& frames(int level) {
    static std::vector<level_frames> all = [] {
        std::vector<level_frames> v;
        for (int n = 1; n <= 5; ++n) {
            int keys = 0;
            key_console con(first_step(n), [&keys] { return ++keys < 2; });
            con.keep_frames();
            while (play_level(n, con)) {
            }
            if (con.frames().size() < 2 || con.frames()[0] == con.frames()[1]) {
                std::fprintf(stderr, "level %d: the first step changed nothing\n", n);
                std::exit(1);
            }
            v.push_back({con.frames()[0], con.frames()[1]});
        }
        return v;
    }();
    return all[static_cast<std::size_t>(level - 1)];
}

// A key's whole way, over and over: a level that ends by itself is played
// again (level 4's walls close in; on level 2 the step back breaks its
// first rule, so there a step and a lost attempt take turns).
void BM_key(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    key_console con(first_step(level), [&state] { return state.KeepRunning(); });
    while (play_level(level, con)) {
    }
    state.counters["bytes"] = con.bytes_per_key();
}

// The update alone: the bytes that bring the terminal from the first frame
// to the next.
void BM_diff(benchmark::State& state) {
    const level_frames& f = frames(static_cast<int>(state.range(0)));
    std::string out;
    for (auto _ : state) {
        out.clear();
        term_pen pen{7, 0, 0};
        update_frame(f.first, f.second, true, pen, out);
        benchmark::DoNotOptimize(out);
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}

// The whole second frame painted from a cleared screen.
void BM_repaint(benchmark::State& state) {
    const level_frames& f = frames(static_cast<int>(state.range(0)));
    std::string out;
    for (auto _ : state) {
        out.clear();
        term_pen pen;
        paint_frame(f.second, true, pen, out);
        benchmark::DoNotOptimize(out);
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}

BENCHMARK(BM_key)->DenseRange(1, 5)->ArgName("level");
BENCHMARK(BM_diff)->DenseRange(1, 5)->ArgName("level");
BENCHMARK(BM_repaint)->DenseRange(1, 5)->ArgName("level");

}  // namespace
}  // namespace mzq::bench
