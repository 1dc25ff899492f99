// What the fault tests share: a fresh working folder per test, a run of the
// game in it with --instant, the texts that show which screen a run reached,
// and a readable account of a run for failure messages.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game_process.h"
#include "save/save_code.h"

namespace mzq::faults {

// Texts that show a screen or prompt was reached.
constexpr const char* code_prompt = "请输入读档码(./file/userdata.txt)";
constexpr const char* network_prompt = "是否允许该程序访问您的网络?(0/1)";
constexpr const char* menu_text = "按数字0对游戏进度进行存档";
constexpr const char* news_text = "最新版本:v1.0+";
constexpr const char* saved_text = "修改已生效";
constexpr const char* save_failed_text = "存档文件./file/userdata.txt无法写入,请记下读档码:";

// The save code of a game with this progress, 50 coins and no achievement:
// typed at login, it is also exactly what a save then writes.
inline std::string code_for(int progress) {
    const std::int32_t none[2] = {0, 0};
    return out(50, progress, none);
}

// Status, signal, and the end of the output, for failure messages.
inline std::string account(const outcome& o) {
    std::string tail = o.out.size() > 600 ? "..." + o.out.substr(o.out.size() - 600) : o.out;
    for (char& ch : tail) {
        if (ch == '\f') ch = '\n';
    }
    return "status " + std::to_string(o.status) + ", signal " + std::to_string(o.signal) +
           (o.hung ? ", HUNG" : "") + "\nstderr: " + o.err.substr(0, 400) + "\nstdout: " + tail;
}

// How many times text occurs in s.
inline std::size_t count_of(const std::string& s, const std::string& text) {
    std::size_t n = 0;
    for (auto at = s.find(text); at != std::string::npos; at = s.find(text, at + text.size())) ++n;
    return n;
}

class fault_test : public ::testing::Test {
  protected:
    // Runs the game with --instant in the test's folder on this input.
    outcome play(std::string_view input, std::vector<std::string> extra = {},
                 std::vector<std::pair<std::string, std::string>> env = {},
                 std::chrono::milliseconds limit = hang_guard, std::vector<int> ignored = {}) {
        launch how;
        how.args = {"--instant"};
        how.args.insert(how.args.end(), extra.begin(), extra.end());
        how.dir = dir();
        how.env = std::move(env);
        how.ignored = std::move(ignored);
        return run_game(how, input, limit);
    }
    const fs::path& dir() const { return folder_.path(); }

  private:
    temp_folder folder_;
};

}  // namespace mzq::faults
