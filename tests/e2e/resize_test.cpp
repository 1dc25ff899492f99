// A resize repaints the current screen at once, without waiting for a key:
// narrowed, the screen is what the game draws in a window that narrow (rows
// wrapped as the terminal wraps them); widened again, it is whole as before.
// Each screen is reached twice, in a wide and in a narrow window, and the
// wide one is then resized to the narrow size and back. A window too small
// for the screen even wrapped shows the size it needs instead.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "game_steps.h"
#include "support/game_screens.h"
#include "support/level_screens.h"

namespace mzq::e2e {
namespace {

// Tall enough for every screen wrapped at 30 columns: the notice board takes
// 39 rows there.
constexpr int rows = 40, wide = 100, narrow = 30;

using step = std::function<::testing::AssertionResult(pty_session&)>;

struct screen_case {
    const char* name;
    bool seed_strings;
    step reach;
    step after;  // what the screen still does after the resizes, if anything
};

const screen_case screens[] = {
    {"menu", false, [](pty_session& s) { return log_in(s); }, {}},
    {"level",
     false,  // level 5: its grid is 60 columns wide
     [](pty_session& s) {
         if (auto r = log_in(s, "Kp0n 0\r"); !r) return r;
         if (auto r = start_level(s, '8'); !r) return r;
         using namespace test;
         if (auto r = s.expect(wrapped(story_frame(level5::intro, continue_prompt), s.cols())); !r)
             return r;
         s.tap('x');
         if (auto r = s.expect(wrapped(above({}, in_sight(level5_map(), 1, 1, 1)), s.cols())); !r)
             return r;
         s.keys("ddd");  // to cell (1, 4)
         return s.expect(wrapped(above({}, in_sight(level5_map(), 1, 4, 1)), s.cols()));
     },
     {}},
    {"notice",
     true,
     [](pty_session& s) {
         if (auto r = log_in(s); !r) return r;
         s.ctrl('z');
         return s.wait_for("按任意键返回首页");
     },
     {}},
    {"message_box", false,
     [](pty_session& s) {
         if (auto r = log_in(s); !r) return r;
         s.ctrl('e');
         if (auto r =
                 s.expect(test::wrapped(test::console_page1(difficulty_level::normal), s.cols()));
             !r)
             return r;
         s.tap('4');
         return s.wait_for("敬请期待!");
     },
     [](pty_session& s) {
         s.tap('x');
         return s.expect(test::console_page1(difficulty_level::normal));
     }},
    {"door_code_half_typed", false,
     [](pty_session& s) {
         if (auto r = reach_the_stone_on_easy(s, "a"); !r) return r;
         if (auto r = s.type_line("13"); !r) return r;
         using namespace test;
         return s.expect(wrapped(story_lines(level3::stone_scene) + frame{{"13", 7}}, s.cols()));
     },
     [](pty_session& s) {  // the typing survived: 137 is the right code
         s.keys("7\r");
         using namespace test;
         return s.expect(story_frame(level3::right_code_story, level3::win_prompt));
     }},
};

void PrintTo(const screen_case& c, std::ostream* os) {
    *os << c.name;
}

// A plain terminal window of this size; seed_strings: the notice board's file.
spawn_options window(int window_rows, int window_cols, bool seed_strings) {
    spawn_options o = session(terminal_kind::plain);
    o.rows = window_rows;
    o.cols = window_cols;
    if (seed_strings) o.seed = {shipped_strings};
    return o;
}

class Resize : public ::testing::TestWithParam<screen_case> {};

TEST_P(Resize, RepaintsAtOnceInTheNewWidth) {
    const bool seed = GetParam().seed_strings;
    pty_session narrowed(window(rows, narrow, seed)), s(window(rows, wide, seed));
    ASSERT_TRUE(GetParam().reach(narrowed));
    ASSERT_TRUE(GetParam().reach(s));
    const test::frame wide_screen = s.shown(), narrow_screen = narrowed.shown();
    ASSERT_FALSE(test::same_frame(wide_screen, narrow_screen))
        << "the screen does not wrap at " << narrow;

    s.resize(rows, narrow);
    EXPECT_TRUE(s.expect(narrow_screen)) << "the screen as drawn " << narrow << " wide";
    s.resize(rows, wide);
    EXPECT_TRUE(s.expect(wide_screen)) << "the screen whole again";
    if (GetParam().after) {
        EXPECT_TRUE(GetParam().after(s));
    }
}

// Level 1's intro story resized while it is being typed (real delays): the
// rest of the story goes on in the new width, and the whole of it is what a
// window of that width shows; widened once more it is whole.
TEST(ResizeStory, StoryBeingTypedGoesOnInTheNewWidth) {
    spawn_options o = session(terminal_kind::plain, {});
    o.rows = rows;
    o.cols = wide;
    pty_session s(o);
    ASSERT_TRUE(log_in(s, "K00n 0\r"));
    ASSERT_TRUE(start_level(s, '4'));
    ASSERT_TRUE(s.wait_for("你重重摔落在地上", milliseconds(8000)));  // after the 3 s briefing
    s.resize(rows, narrow);
    ASSERT_TRUE(s.wait_for("按任意键继续游戏", milliseconds(15000)));
    using namespace test;
    const frame intro = story_lines(level1::intro) + frame{{continue_prompt, 7}};
    EXPECT_TRUE(s.expect(wrapped(intro, narrow)));
    s.resize(rows, wide);
    EXPECT_TRUE(s.expect(intro)) << "the story whole again";
}

// A window too small for the current screen, even wrapped, shows the size
// the screen needs (columns x rows, no row wrapped) and its own, instead of
// the screen with its top cut off; the screen comes back the moment the
// window is big enough, and the game plays on.
struct too_small_case {
    const char* name;
    bool seed_strings;
    int rows, cols;              // a window the screen fits in
    int small_rows, small_cols;  // one it does not fit in
    const char* need;            // the size the screen needs, as the notice names it
    step reach;
    step after;  // the game still plays
};

// Level 1's maze with the player on (row, col).
test::frame level1_at(int row, int col) {
    return test::maze_turn(test::level1::start_line, test::level1_map().player(row, col));
}

const too_small_case too_small[] = {
    {"notice_board", true, 30, 100, 20, 60, "72x24",
     [](pty_session& s) {
         if (auto r = log_in(s); !r) return r;
         s.ctrl('z');
         return s.wait_for("按任意键返回首页");
     },
     [](pty_session& s) {
         s.tap('x');
         return s.expect(test::main_menu(1));
     }},
    {"level_1_wrapped", false, 14, 30, 10, 30, "36x13",
     [](pty_session& s) {
         if (auto r = log_in(s, "K00n 0\r"); !r) return r;
         if (auto r = start_level(s, '4'); !r) return r;
         using namespace test;
         const frame intro = story_lines(level1::intro) + frame{{continue_prompt, 7}};
         if (auto r = s.expect(wrapped(intro, s.cols())); !r) return r;
         s.tap('x');
         return s.expect(wrapped(level1_at(1, 1), s.cols()));
     },
     [](pty_session& s) {
         s.tap('s');
         return s.expect(test::wrapped(level1_at(2, 1), s.cols()));
     }},
};

// The notice: the size needed in white, the window's own in grey.
test::frame size_notice(const std::string& need, int window_rows, int window_cols) {
    return {{"窗口太小,请放大到" + need + "(列x行)", 7},
            {"现在是" + std::to_string(window_cols) + "x" + std::to_string(window_rows), 8}};
}

void PrintTo(const too_small_case& c, std::ostream* os) {
    *os << c.name;
}

class TooSmall : public ::testing::TestWithParam<too_small_case> {};

TEST_P(TooSmall, ShowsTheSizeNeededUntilTheWindowIsBigEnough) {
    const too_small_case& c = GetParam();
    pty_session s(window(c.rows, c.cols, c.seed_strings));
    ASSERT_TRUE(c.reach(s));
    const test::frame fitting = s.shown();

    s.resize(c.small_rows, c.small_cols);
    EXPECT_TRUE(s.expect(size_notice(c.need, c.small_rows, c.small_cols)));
    EXPECT_FALSE(s.cursor_visible());
    s.resize(c.rows, c.cols);
    EXPECT_TRUE(s.expect(fitting));
    EXPECT_TRUE(c.after(s));
}

// A screen drawn anew in a window too small for it gets the notice at once,
// and a screen that fits, drawn after it, shows as it is: the notice board
// opened in a 60x20 window, then left with a key for the menu.
TEST(TooSmallWindow, NewScreenThatDoesNotFitShowsTheNotice) {
    pty_session s(window(20, 60, true));
    ASSERT_TRUE(log_in(s));
    s.ctrl('z');
    EXPECT_TRUE(s.expect(size_notice("72x24", 20, 60)));
    s.tap('x');
    EXPECT_TRUE(s.expect(test::main_menu(1)));
}

INSTANTIATE_TEST_SUITE_P(Screens, TooSmall, ::testing::ValuesIn(too_small),
                         [](const ::testing::TestParamInfo<too_small_case>& param_info) {
                             return std::string(param_info.param.name);
                         });

INSTANTIATE_TEST_SUITE_P(Screens, Resize, ::testing::ValuesIn(screens),
                         [](const ::testing::TestParamInfo<screen_case>& param_info) {
                             return std::string(param_info.param.name);
                         });

}  // namespace
}  // namespace mzq::e2e
