// Steps that many end-to-end cases share: options for a session, logging in,
// starting a level, reaching level 3's door code.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "pty_harness.h"
#include "support/game_screens.h"
#include "support/level_screens.h"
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
    switch (k) {
        case terminal_kind::kitty:
            return "kitty";
        case terminal_kind::mute:
            return "mute";
        default:
            return "plain";
    }
}

// Types the save code line at the login prompt and waits for the menu
// (whose chapter line follows the code's progress).
inline ::testing::AssertionResult log_in(pty_session& s, std::string_view line = "0an 0\r") {
    if (auto r = s.expect(test::wrapped(test::login_prompt(), s.cols())); !r) return r;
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

// Level 3 on easy from the login, each screen on the way stated whole as
// the session's window shows it: the console sets easy, the good sweet
// brings the stone, and the walk around the bad sweet ends on the stone
// with the keys of last_step typed at once (the last step and whatever is
// typed right after it). Returns once the door-code scene asks for the code.
inline ::testing::AssertionResult reach_the_stone_on_easy(pty_session& s,
                                                          std::string_view last_step) {
    using namespace test;
    auto shows = [&](const frame& f) { return s.expect(wrapped(f, s.cols())); };
    if (auto r = log_in(s, "Kb0n 0\r"); !r) return r;
    s.ctrl('e');
    if (auto r = shows(console_page1(difficulty_level::normal)); !r) return r;
    s.tap('1');
    if (auto r = shows(console_page1(difficulty_level::easy)); !r) return r;
    s.tap('b');
    if (auto r = shows(main_menu(2)); !r) return r;
    if (auto r = start_level(s, '6'); !r) return r;
    if (auto r = shows(story_lines(level3::intro)); !r) return r;
    s.tap('x');
    const grid_picture easy = level3_map(difficulty_level::easy);
    if (auto r = shows(maze_turn(level3::note_line, grid_picture(easy).player(1, 1))); !r) return r;
    s.keys("ss");  // onto the good sweet (3, 1)
    if (auto r = shows(story_frame(level3::good_sweet_story, continue_prompt)); !r) return r;
    s.tap('x');
    const grid_picture stone = level3::map_with_stone();
    if (auto r = shows(maze_turn(level3::note_line, grid_picture(stone).player(3, 1))); !r)
        return r;
    s.keys(routes::level3::sweet_to_beside_stone);
    if (auto r = shows(maze_turn(level3::note_line, grid_picture(stone).player(10, 2))); !r)
        return r;
    s.taps_at_once(last_step);  // onto the stone (10, 1)
    return shows(story_lines(level3::stone_scene));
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

namespace mzq::pty {
// How gtest names a terminal in a failed case's parameter.
inline void PrintTo(terminal_kind k, std::ostream* os) {
    *os << e2e::kind_name(k);
}
}  // namespace mzq::pty
