// Steps that many end-to-end cases share: options for a session, logging in,
// starting a level, finding the player, reaching level 3's door code.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "pty_harness.h"
#include "support/routes.h"

namespace mzq::e2e {

// The game on a 30 x 100 terminal of this kind.
inline spawn_options session(terminal_kind kind, std::vector<std::string> args = {"--instant"}) {
    spawn_options o;
    o.program = MZQ_BINARY;
    o.args = std::move(args);
    o.kind = kind;
    o.rows = 30;
    o.cols = 100;
    return o;
}

// The shipped strings/ folder (the notice board), to seed a working folder.
inline const std::filesystem::path shipped_strings = MZQ_ASSETS_DIR "/strings";

inline const char* kind_name(terminal_kind k) {
    return k == terminal_kind::kitty ? "kitty" : "plain";
}
inline void PrintTo(terminal_kind k, std::ostream* os) {
    *os << kind_name(k);
}

// Types the save code line at the start-up dialogue and waits for the menu.
// The dialogue's title and prompt come in one write; the prompt's line wraps
// in a narrow window, the title's does not.
inline ::testing::AssertionResult log_in(pty_session& s, std::string_view line = "0an 0\r") {
    if (auto r = s.wait_for("离线登录"); !r) return r;
    if (auto r = s.type_line(line); !r) return r;
    return s.wait_for("请选择想要游玩的章节:");
}

// Opens the level list from the menu and starts the level behind key
// (4 to 8); returns once the list has been left.
inline ::testing::AssertionResult start_level(pty_session& s, char key) {
    s.tap('1');
    if (auto r = s.wait_for("开始冒险吧!"); !r) return r;
    s.tap(key);
    return s.wait_until([&] { return s.find("开始冒险吧!").first < 0; }, "the level to start");
}

// The maze cell under the player: the grid's top row is the first screen
// row that starts with a wall, and every cell is two columns wide.
struct cell {
    int row, col;
    bool operator==(const cell& o) const { return row == o.row && col == o.col; }
};
inline std::ostream& operator<<(std::ostream& o, const cell& c) {
    return o << "(" << c.row << ", " << c.col << ")";
}
inline cell player_cell(const pty_session& s) {
    int top = 0;
    while (top < s.rows() && s.row_text(top).rfind("墙", 0) != 0) ++top;
    auto [row, col] = s.find("我", top);
    if (row < 0) return {-1, -1};
    return {row - top, col / 2};
}

// Level 3 on easy from the login: the good sweet brings the stone, and the
// walk around the bad sweet ends on the stone with the keys of last_step
// typed at once (the last step and whatever is typed right after it).
// Returns once the door-code scene asks for the code. Each wait looks for
// text that no window 30 columns wide cuts in two.
inline ::testing::AssertionResult reach_the_stone_on_easy(pty_session& s,
                                                          std::string_view last_step) {
    if (auto r = log_in(s, "Kb0n 0\r"); !r) return r;
    s.ctrl('e');
    if (auto r = s.wait_for("控制台(第1页)"); !r) return r;
    s.tap('1');
    if (auto r = s.wait_for("1.简单模式(已选择)"); !r) return r;
    s.tap('b');
    if (auto r = s.wait_for("请选择想要游玩的章节:"); !r) return r;
    if (auto r = start_level(s, '6'); !r) return r;
    if (auto r = s.wait_for("线索吧!"); !r) return r;
    s.tap('x');
    if (auto r = s.wait_for("你在起点处"); !r) return r;
    s.keys("ss");  // onto the good sweet (3, 1)
    if (auto r = s.wait_for("七里香"); !r) return r;
    if (auto r = s.wait_for("按任意键继续游戏"); !r) return r;
    s.tap('x');
    if (auto r = s.wait_for("石"); !r) return r;
    s.keys(routes::level3::sweet_to_beside_stone);
    auto at_10_2 = [&] { return player_cell(s) == cell{10, 2}; };
    if (auto r = s.wait_until(at_10_2, "the player at (10, 2)"); !r) return r;
    s.taps_at_once(last_step);  // onto the stone (10, 1)
    return s.wait_for("请输入密码");
}

// The terminals a suite runs on: one with only legacy key bytes and one with
// the kitty keyboard protocol.
inline auto both_terminal_kinds() {
    return ::testing::Values(terminal_kind::plain, terminal_kind::kitty);
}

// Parameter names for cases run on both kinds of terminal.
struct kind_param_name {
    std::string operator()(const ::testing::TestParamInfo<terminal_kind>& info) const {
        return kind_name(info.param);
    }
};

}  // namespace mzq::e2e
