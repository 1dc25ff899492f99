// Steps that many end-to-end cases share: options for a session, logging in.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "pty_harness.h"

namespace mzq::e2e {

inline spawn_options session(terminal_kind kind, std::vector<std::string> args = {"--instant"}) {
    spawn_options o;
    o.kind = kind;
    o.args = std::move(args);
    return o;
}

inline const char* kind_name(terminal_kind k) {
    return k == terminal_kind::kitty ? "kitty" : "plain";
}
inline void PrintTo(terminal_kind k, std::ostream* os) {
    *os << kind_name(k);
}

// Types the save code line at the start-up dialogue and waits for the menu.
inline ::testing::AssertionResult log_in(pty_session& s, std::string_view line = "0an 0\r") {
    if (auto r = s.wait_for("请输入读档码(./file/userdata.txt)"); !r) return r;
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

// Parameter names for cases run on both kinds of terminal.
struct kind_param_name {
    std::string operator()(const ::testing::TestParamInfo<terminal_kind>& info) const {
        return info.param == terminal_kind::kitty ? "Kitty" : "Plain";
    }
};

}  // namespace mzq::e2e
