// Composing and diffing the frames of each level, as the terminal console
// does at every key: the turn's console calls replayed into the screen
// model, then the update from the frame on the terminal to the new one
// (one step of the player), and for comparison a full repaint. The frames
// come from the real levels, played one step on the scripted console.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "chapter1/chapter1.h"
#include "level_scripts.h"
#include "platform/screen/frame_diff.h"
#include "platform/scripted/scripted.h"
#include "shell/console.h"
#include "shell/state.h"

namespace mzq::bench {
namespace {

constexpr int term_rows = 24, term_cols = 80;

// One console call of a turn.
struct console_op {
    enum kind { write, color, clear } what;
    std::string text;
    int attr = 0;
};
using turn_ops = std::vector<console_op>;

// The scripted console that also keeps each turn's calls: a turn is what
// the game did before a pause.
class recording_console : public scripted_backend {
  public:
    explicit recording_console(std::string script) : scripted_backend(std::move(script)) {}
    void write(std::string_view utf8) override {
        turns_.back().push_back({console_op::write, std::string(utf8)});
        scripted_backend::write(utf8);
    }
    void set_color(int attr) override {
        turns_.back().push_back({console_op::color, {}, attr});
        scripted_backend::set_color(attr);
    }
    void clear() override {
        turns_.back().push_back({console_op::clear, {}});
        scripted_backend::clear();
    }
    void pause() override {
        turns_.emplace_back();
        scripted_backend::pause();
    }
    const std::vector<turn_ops>& turns() const { return turns_; }

  private:
    std::vector<turn_ops> turns_{1};
};

void replay(screen& s, const turn_ops& ops) {
    for (const console_op& op : ops) {
        switch (op.what) {
            case console_op::write:
                s.write(op.text);
                break;
            case console_op::color:
                s.set_color(op.attr);
                break;
            case console_op::clear:
                s.clear();
                break;
        }
    }
}

// A level's first frame, the turn after one step, and the frame it makes.
struct level_frames {
    bool present = false;
    screen first{term_rows, term_cols};
    turn_ops step;
    screen second{term_rows, term_cols};
};

level_frames frames_of(int level) {
    static void (*const levels[])(handle) = {case1, case2, case3, case4, case5};
    reset_state();
    cs[1] = level - 1;
    c[hide_story] = 1;
    set_instant(true);
    recording_console con(std::string(1, first_step(level)));
    set_backend(&con);
    try {
        levels[level - 1](con);
    } catch (const input_closed&) {
    }
    set_backend(nullptr);
    level_frames f;
    if (con.turns().size() < 3) return f;  // the level is not there yet
    f.present = true;
    replay(f.first, con.turns()[0]);
    f.step = con.turns()[1];
    f.second = f.first;
    replay(f.second, f.step);
    if (f.second == f.first) {
        std::fprintf(stderr, "level %d: the first step changed nothing\n", level);
        std::exit(1);
    }
    return f;
}

const level_frames& frames(int level) {
    static std::vector<level_frames> all = [] {
        std::vector<level_frames> v;
        for (int n = 1; n <= 5; ++n) v.push_back(frames_of(n));
        return v;
    }();
    return all[static_cast<std::size_t>(level - 1)];
}

bool skip_missing(benchmark::State& state, const level_frames& f) {
    if (f.present) return false;
    state.SkipWithError("level not built yet");
    return true;
}

// The turn's calls into the model that holds the frame shown: the clear
// and the redraw, as the terminal console composes them.
void BM_compose(benchmark::State& state) {
    const level_frames& f = frames(static_cast<int>(state.range(0)));
    if (skip_missing(state, f)) return;
    screen next = f.first;
    for (auto _ : state) {
        replay(next, f.step);
        benchmark::DoNotOptimize(next);
    }
}

// The bytes that bring the terminal from the first frame to the second.
void BM_diff(benchmark::State& state) {
    const level_frames& f = frames(static_cast<int>(state.range(0)));
    if (skip_missing(state, f)) return;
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
    if (skip_missing(state, f)) return;
    std::string out;
    for (auto _ : state) {
        out.clear();
        term_pen pen;
        paint_frame(f.second, true, pen, out);
        benchmark::DoNotOptimize(out);
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}

// A key's work in the terminal console before its one write: compose,
// diff against the frame shown, and keep the new frame as the one shown.
void BM_turn(benchmark::State& state) {
    const level_frames& f = frames(static_cast<int>(state.range(0)));
    if (skip_missing(state, f)) return;
    screen next = f.first, shown = f.first;
    std::string out;
    for (auto _ : state) {
        replay(next, f.step);
        out.clear();
        term_pen pen{7, 0, 0};
        update_frame(f.first, next, true, pen, out);
        shown = next;
        benchmark::DoNotOptimize(out);
        benchmark::DoNotOptimize(shown);
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}

BENCHMARK(BM_compose)->DenseRange(1, 5)->ArgName("level");
BENCHMARK(BM_diff)->DenseRange(1, 5)->ArgName("level");
BENCHMARK(BM_repaint)->DenseRange(1, 5)->ArgName("level");
BENCHMARK(BM_turn)->DenseRange(1, 5)->ArgName("level");

}  // namespace
}  // namespace mzq::bench
