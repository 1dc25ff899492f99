// mzq_bench's main: Google Benchmark's console output on standard error,
// and the figures as a markdown table on standard output (the median of
// the repetitions when there are several). The frame figures are per key
// of each level (the key's whole way, and the update and a repaint by
// themselves); the full game is judged against its 50 ms goal.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

struct figure {
    double real_us = 0, cpu_us = 0;
    double bytes = -1, level_runs = -1;
    bool failed = false;
};

// Collects one figure per benchmark instance (function, argument).
class table_reporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.run_type == Run::RT_Aggregate && !median) continue;
            figure& f = figures_[r.run_name.function_name][r.run_name.args];
            if (r.run_type == Run::RT_Iteration && f.real_us > 0 && r.repetitions > 1) continue;
            f.failed = r.error_occurred;
            double scale = to_us(r.time_unit);
            f.real_us = r.GetAdjustedRealTime() * scale;
            f.cpu_us = r.GetAdjustedCPUTime() * scale;
            auto counter = [&](const char* name) {
                auto it = r.counters.find(name);
                return it == r.counters.end() ? -1.0 : static_cast<double>(it->second);
            };
            f.bytes = counter("bytes");
            f.level_runs = counter("level_runs");
        }
    }

    void print_table() const {
        std::printf(
            "| level | a key's whole way: the turn, its drawing and the update, µs (bytes) | "
            "the update alone, µs (bytes) | repaint µs (bytes) |\n|---|---|---|---|\n");
        for (int level = 1; level <= 5; ++level) {
            std::string arg = "level:" + std::to_string(level);
            std::printf("| %d | %s | %s | %s |\n", level, cell("BM_key", arg).c_str(),
                        cell("BM_diff", arg).c_str(), cell("BM_repaint", arg).c_str());
        }
        const figure* game = find("BM_full_game", "");
        if (game == nullptr) return;
        // Judged on CPU time: on a shared machine the wall-clock time also
        // holds whatever else ran meanwhile.
        double cpu_ms = game->cpu_us / 1000;
        std::printf(
            "\n| whole game, scripted, --instant | level runs won | ms | CPU ms | goal | "
            "|\n|---|---|---|---|---|---|\n");
        std::printf(
            "| every level on every difficulty | %.0f | %.2f | %.2f | < 50 ms (CPU) | %s |\n",
            game->level_runs, game->real_us / 1000, cpu_ms,
            cpu_ms < 50 && !game->failed ? "met" : "**not met**");
    }

  private:
    static double to_us(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kNanosecond:
                return 1e-3;
            case benchmark::kMicrosecond:
                return 1;
            case benchmark::kMillisecond:
                return 1e3;
            default:
                return 1e6;
        }
    }
    const figure* find(const std::string& fn, const std::string& arg) const {
        auto f = figures_.find(fn);
        if (f == figures_.end()) return nullptr;
        auto a = f->second.find(arg);
        return a == f->second.end() ? nullptr : &a->second;
    }
    std::string cell(const std::string& fn, const std::string& arg) const {
        const figure* f = find(fn, arg);
        if (f == nullptr || f->failed) return "—";
        char buf[64];
        if (f->bytes >= 0) {
            std::snprintf(buf, sizeof buf, "%.2f (%.0f)", f->real_us, f->bytes);
        } else {
            std::snprintf(buf, sizeof buf, "%.2f", f->real_us);
        }
        return buf;
    }

    std::map<std::string, std::map<std::string, figure>> figures_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    table_reporter reporter;
    reporter.SetOutputStream(&std::cerr);
    reporter.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.print_table();
    return 0;
}
