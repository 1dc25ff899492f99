// Levels played on a real terminal from the main menu: level 1 won on normal
// up to the unlocked level 2, level 2's hole taken with a real D+S chord,
// level 3's door code typed as a line, and the chord on the main menu.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game_steps.h"
#include "support/game_screens.h"
#include "support/level_screens.h"
#include "support/routes.h"

namespace mzq::e2e {
namespace {

using namespace test;

std::string saved_code(const pty_session& s) {
    std::ifstream in(s.dir() / "file" / "userdata.txt", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class Levels : public ::testing::TestWithParam<terminal_kind> {};

// Level 1 on normal: the first door visit drops the player at (7, 5), the
// walk straight back wins with the kick story, the first clear is saved and
// the list then shows level 2 in progress.
TEST_P(Levels, Level1NormalWonUnlocksLevel2) {
    pty_session s(session(GetParam()));
    ASSERT_TRUE(log_in(s, "K00n 0\r"));
    ASSERT_TRUE(start_level(s, '4'));
    ASSERT_TRUE(s.expect(story_lines(level1::intro) + frame{{continue_prompt, 7}}));
    s.tap('x');
    ASSERT_TRUE(s.expect(maze_turn(level1::start_line, level1_map().player(1, 1))));
    s.keys(routes::level1::to_door);
    ASSERT_TRUE(
        s.expect(maze_turn(level1::door_seen_line, level1_map().set(1, 8, "钥").player(7, 5))));
    s.keys(routes::level1::straight_back);
    ASSERT_TRUE(s.expect(main_menu(1)));
    EXPECT_NE(s.printed().find("哐当一声,可怜的门被你踹飞了出去"), std::string::npos);
    EXPECT_EQ(saved_code(s), "Ka0n");
    s.tap('1');
    EXPECT_TRUE(s.expect(level_list(1, false)));
}

// The arrow keys move like W, A, S and D, walls included.
TEST_P(Levels, ArrowKeysMoveLikeWasd) {
    pty_session s(session(GetParam()));
    ASSERT_TRUE(log_in(s, "Ka0n 0\r"));  // level 1 cleared: no intro
    ASSERT_TRUE(start_level(s, '4'));
    ASSERT_TRUE(s.expect(maze_turn(level1::start_line, level1_map().player(1, 1))));
    for (char dir : std::string("BBBCCDA"))
        s.arrow(dir);  // down 3, right 2, left 1, up into a wall
    ASSERT_TRUE(s.expect(maze_turn(level1::start_line, level1_map().player(4, 2))));
    s.arrow('A');  // still a wall above
    s.arrow('B');  // down into the wall below: (5, 2) is a wall too
    s.tap('d');
    EXPECT_TRUE(s.expect(maze_turn(level1::start_line, level1_map().player(4, 3))));
}

// Level 3 on easy: the sweet brings the stone, and the door code is typed as
// a line with echo; the right code clears the level and saves progress 3.
TEST_P(Levels, Level3EasyDoorCodeTypedAsALine) {
    pty_session s(session(GetParam()));
    ASSERT_TRUE(reach_the_stone_on_easy(s, "a"));
    ASSERT_TRUE(s.type_line("137"));
    ASSERT_TRUE(s.expect(story_lines(level3::stone_scene) + frame{{"137", 7}}));
    s.tap('\r');
    ASSERT_TRUE(s.expect(story_frame(level3::right_code_story, level3::win_prompt)));
    s.tap('x');
    ASSERT_TRUE(s.expect(main_menu(3)));
    EXPECT_EQ(saved_code(s), "Kc0n");
}

// At the door code only what was typed before the prompt showed is dropped:
// "138" and Enter typed with the last step are gone. Empty lines pasted after
// the prompt are white space before the number, and the code after them is
// read: the level is cleared and progress 3 saved.
TEST_P(Levels, Level3DoorCodeAfterEmptyLinesTypedAhead) {
    pty_session s(session(GetParam()));
    ASSERT_TRUE(reach_the_stone_on_easy(s, "a138\r"));
    ASSERT_TRUE(s.paste_line("\n\n137\n"));
    ASSERT_TRUE(s.expect(story_frame(level3::right_code_story, level3::win_prompt)));
    s.tap('x');
    ASSERT_TRUE(s.expect(main_menu(3)));
    EXPECT_EQ(saved_code(s), "Kc0n");
}

// Level 5 in a window narrower than its 60-column grid: each grid row wraps
// onto two screen rows and the player still sees "我" move; widened, the
// window shows the grid in full at once, and the next turn too.
TEST_P(Levels, Level5InANarrowWindowThenWidened) {
    spawn_options o = session(GetParam());
    o.cols = 40;
    pty_session s(o);
    ASSERT_TRUE(log_in(s, "Kp0n 0\r"));
    ASSERT_TRUE(start_level(s, '8'));
    ASSERT_TRUE(s.expect(wrapped(story_frame(level5::intro, continue_prompt), 40)));
    s.tap('x');
    ASSERT_TRUE(s.expect(wrapped(above({}, in_sight(level5_map(), 1, 1, 1)), 40)));
    s.keys("ddd");
    ASSERT_TRUE(s.expect(wrapped(above({}, in_sight(level5_map(), 1, 4, 1)), 40)));
    s.resize(30, 100);
    ASSERT_TRUE(s.expect(above({}, in_sight(level5_map(), 1, 4, 1))));  // without a key
    s.tap('d');
    EXPECT_TRUE(s.expect(above({}, in_sight(level5_map(), 1, 5, 1))));
}

INSTANTIATE_TEST_SUITE_P(Terminals, Levels, both_terminal_kinds(), kind_param_name());

// Chords on a kitty terminal: keys held together count in the same turn.
class Chords : public ::testing::Test {
  protected:
    pty_session s{session(terminal_kind::kitty)};
    // Chords need press and release events: flags 2 and 8 in force.
    ::testing::AssertionResult events_on() {
        return s.wait_until([&] { return (s.kitty_flags() & 10) == 10; },
                            "keyboard flags with press/release events");
    }
};

// 1 and 0 held together on the menu: the save (polled first) happens, then
// the list opens, though 1 went down first; typed one after the other the
// list would open and swallow the 0.
TEST_F(Chords, Menu1And0TogetherSaveThenOpenTheList) {
    ASSERT_TRUE(log_in(s, "K00n 0\r"));
    ASSERT_TRUE(events_on());
    s.chord("10");
    ASSERT_TRUE(s.expect(level_list(0, false)));
    EXPECT_NE(s.printed().find("./file/userdata.txt修改已生效:K00n"), std::string::npos)
        << s.dump();
    EXPECT_EQ(saved_code(s), "K00n");
}

// Level 2 task 3 at (9, 10): S and D held together take the hole (D is
// polled first); S alone would have entered the door and lost.
TEST_F(Chords, Level2SAndDTogetherTakeTheHole) {
    ASSERT_TRUE(log_in(s, "Ka0n 0\r"));
    ASSERT_TRUE(start_level(s, '5'));
    ASSERT_TRUE(s.expect(story_frame(level2::intro, continue_prompt)));
    s.tap('x');
    const grid_picture map = level2_map(difficulty_level::normal);
    ASSERT_TRUE(s.expect(maze_turn(level2::task1_line, grid_picture(map).player(1, 1))));
    s.keys("ssssssss");  // down column 1 through the dim fake walls to (9, 1)
    ASSERT_TRUE(s.expect(story_frame(level2::fake_walls, continue_prompt)));
    s.tap('x');
    ASSERT_TRUE(s.expect(maze_turn(level2::task2_line, grid_picture(map).player(9, 1))));
    s.tap('t');  // the /tp command
    ASSERT_TRUE(s.expect(story_frame(level2::tp_story, continue_prompt)));
    s.tap('x');
    ASSERT_TRUE(s.expect(maze_turn(level2::task3_line, grid_picture(map).player(9, 10))));
    ASSERT_TRUE(events_on());
    s.chord("sd");
    ASSERT_TRUE(s.expect(main_menu(2)));
    EXPECT_NE(s.printed().find("你发现墙上有一个洞,你钻了过去"), std::string::npos) << s.dump();
    EXPECT_EQ(saved_code(s), "Kb0n");
}

}  // namespace
}  // namespace mzq::e2e
