// Steps that many end-to-end cases share: options for a session, logging in.
#pragma once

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

// Types the save code line at the start-up dialogue and waits for the menu.
inline ::testing::AssertionResult log_in(pty_session& s, std::string_view line = "0an 0\r") {
    if (auto r = s.wait_for("请输入读档码(./file/userdata.txt)"); !r) return r;
    if (auto r = s.type_line(line); !r) return r;
    return s.wait_for("请选择想要游玩的章节:");
}

// Parameter names for cases run on both kinds of terminal.
struct kind_param_name {
    std::string operator()(const ::testing::TestParamInfo<terminal_kind>& info) const {
        return kind_name(info.param);
    }
};

}  // namespace mzq::e2e
