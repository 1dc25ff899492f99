// The control console: its two pages, the key order on each page, and the
// message box for the keys page 1 does not know.
#include <string>
#include <vector>

#include "fixture.h"
#include "frame_check.h"
#include "screens/screens.h"
#include "support/game_screens.h"

namespace mzq::test {
namespace {

using ControlConsole = game_test;

// A fresh run shows normal difficulty selected, then page 2 with the story
// shown and locked level names hidden; B leaves.
TEST_F(ControlConsole, PagesUnderInitialSettings) {
    auto& con = script("db");
    EXPECT_FALSE(run_to_end([&] { ctrl(con, con); }));
    ASSERT_EQ(con.frames().size(), 2u);
    EXPECT_TRUE(shows(con.frames()[0], console_page1(normal)));
    EXPECT_TRUE(shows(con.frames()[1], console_page2(false, false)));
    EXPECT_EQ(con.current().color(), 7);
}

// Each page shows the settings in force, with "(已选择)" on the chosen difficulty.
TEST_F(ControlConsole, PagesShowOtherSettings) {
    c[difficulty] = static_cast<std::int32_t>(hard);
    c[hide_story] = 1;
    c[show_all_levels] = 1;
    auto& con = script("d");
    run_to_end([&] { ctrl(con, con); });
    ASSERT_EQ(con.frames().size(), 2u);
    EXPECT_TRUE(shows(con.frames()[0], console_page1(hard)));
    EXPECT_TRUE(shows(con.frames()[1], console_page2(true, true)));
}

struct key_case {
    std::string keys;
    difficulty_level difficulty;
    int hide_story, show_all_levels;
    int last_page;  // the page drawn last; 0 when ctrl returned
};

// The first listed key that is down decides; the page stays across redraws.
TEST_F(ControlConsole, KeysActInTableOrder) {
    const key_case cases[] = {
        {"1", easy, 0, 0, 1},
        {"2", normal, 0, 0, 1},
        {"3", hard, 0, 0, 1},
        {chord("3B"), hard, 0, 0, 1},  // 3 is tested before B: stays
        {chord("1D"), easy, 0, 0, 1},  // 1 before D: no page turn
        {"b", normal, 0, 0, 0},
        {"d1", normal, 1, 0, 2},  // 1 on page 2 hides the story, difficulty untouched
        {"d10", normal, 0, 0, 2},
        {"dy", normal, 0, 1, 2},
        {"dyn", normal, 0, 0, 2},
        {"d" + chord("YN"), normal, 0, 1, 2},  // Y before N
        {"d" + chord("0B"), normal, 0, 0, 2},  // 0 before B: stays
        {"d3", normal, 0, 0, 2},               // difficulty keys mean nothing on page 2
        {"da", normal, 0, 0, 1},
        {"dab", normal, 0, 0, 0},
        {"db", normal, 0, 0, 0},
    };
    for (const auto& k : cases) {
        reset_state();
        auto& con = script(k.keys);
        bool still_open = run_to_end([&] { ctrl(con, con); });
        EXPECT_EQ(current_difficulty(), k.difficulty) << k.keys;
        EXPECT_EQ(c[hide_story], k.hide_story) << k.keys;
        EXPECT_EQ(c[show_all_levels], k.show_all_levels) << k.keys;
        EXPECT_EQ(still_open, k.last_page != 0) << k.keys;
        if (k.last_page != 0) {
            const char* title = k.last_page == 1 ? "控制台(第1页)" : "控制台(第2页)";
            EXPECT_EQ(con.current().row_text(0), title) << k.keys;
        }
        EXPECT_TRUE(con.boxes().empty()) << k.keys;
    }
}

// On page 1 any unlisted key (the nightmare mode's 4 too) brings up the
// "not implemented" box; once it is dismissed page 1 is drawn again.
TEST_F(ControlConsole, OtherKeysOnPage1ShowTheBox) {
    for (std::string key : {"a", "4", "0", "y", "\x05"}) {
        reset_state();
        auto& con = script(key + "x");
        EXPECT_TRUE(run_to_end([&] { ctrl(con, con); })) << key;
        ASSERT_EQ(con.boxes().size(), 1u) << key;
        EXPECT_EQ(con.boxes()[0].first, "该功能暂未实现,敬请期待!");
        EXPECT_EQ(con.boxes()[0].second, "敬请期待");
        EXPECT_EQ(con.pauses(), 2) << key;  // the box took "x"; page 1 waits again
        EXPECT_TRUE(shows(con.current(), console_page1(normal)));
        EXPECT_EQ(current_difficulty(), normal) << key;
    }
}

// On page 2 an unlisted key, D included, only redraws page 2.
TEST_F(ControlConsole, OtherKeysOnPage2Redraw) {
    auto& con = script("ddx");
    EXPECT_TRUE(run_to_end([&] { ctrl(con, con); }));
    EXPECT_TRUE(con.boxes().empty());
    EXPECT_EQ(con.pauses(), 4);
    EXPECT_TRUE(shows(con.current(), console_page2(false, false)));
}

}  // namespace
}  // namespace mzq::test
