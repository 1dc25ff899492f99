// Level 1, "初探矩阵": the key that runs away, played through its endings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "save/save_code.h"
#include "support/level_screens.h"
#include "unit/play.h"

namespace mzq::test {
namespace {

using Level1 = play_test;
using namespace routes::level1;
using namespace level1;

const char* const key_fled_line = "钥匙:我先溜了,再见~~~";
const char* const fled_twice_line = "钥匙:还想抓住我?没门!!!!!";
const char* const caught_line = "你把钥匙成功制服了,快去开门吧!\n钥匙:嘤嘤嘤,为我花生~";
const char* const lose = "按任意键返回首页";

const std::string key_caught = key_flown_twice + key2_to_key3;

const char* const win_easy =
    "你虽然没有带来钥匙,但门看在你很努力的份上,就勉为其难地帮你指引了出口的方向 "
    "你赶紧走出门,却发现自己来到了一个新的迷宫中 "
    "原来这是一个巨大的矩阵,你必须通过好几个迷宫才能逃出生天 恭喜解锁第二关:千万别手欠!";
const char* const win_kick =
    "你生气极了,觉得自己被门戏弄了,你一脚向门踹去 "
    "哐当一声,可怜的门被你踹飞了出去,在天空中划出了一道完美的曲线...... "
    "你赶紧走出去,却发现自己来到了一个新的迷宫中 "
    "原来这是一个巨大的矩阵,你必须通过好几个迷宫才能逃出生天 恭喜解锁第二关:千万别手欠!";
const char* const no_key =
    "你没有带来钥匙,门十分生气, 你还想辩解几句,但门根本不听,把你秒杀了 通关失败";
const char* const brother =
    "你带着制服了的钥匙来到门前,门却生气地把你秒杀了 "
    "原来这把钥匙是门失散多年的哥哥,他以为是你绑架了他 通关失败";

// The start: the status line in bright magenta, an empty line, the map
// with the player in white and no key anywhere.
TEST_F(Level1, StartFrame) {
    start_with(0, normal);
    play(case1, "");
    EXPECT_TRUE(shows(last_frame(), maze_turn(start_line, level1_map().player(1, 1))));
}

// On easy the key shows up at (1, 8) when the door is first reached, flees
// to (6, 1), then to (1, 2), and is gone once caught; each state has its
// status line, and the player stays on the door.
TEST_F(Level1, KeySpotsAndStatusLines) {
    const struct {
        std::string keys;
        const char* line;
        grid_picture grid;
    } cases[] = {
        {to_door, door_seen_line, level1_map().set(1, 8, "钥").player(8, 1)},
        {to_door + door_to_key1, key_fled_line, level1_map().set(6, 1, "钥").player(1, 8)},
        {key_flown_twice, fled_twice_line, level1_map().set(1, 2, "钥").player(6, 1)},
        {key_caught, caught_line, level1_map().player(1, 2)},
    };
    for (const auto& kc : cases) {
        start_with(0, easy);
        EXPECT_FALSE(play(case1, kc.keys));
        EXPECT_TRUE(shows(last_frame(), maze_turn(kc.line, kc.grid))) << kc.line;
    }
}

// On easy, the door does nothing in states door seen and key fled.
TEST_F(Level1, EasyDoorIdleBeforeSecondFlight) {
    start_with(0, easy);
    EXPECT_FALSE(play(case1, to_door + "da"));
    EXPECT_TRUE(
        shows(last_frame(), maze_turn(door_seen_line, level1_map().set(1, 8, "钥").player(8, 1))));
    // Key fled: from (1, 8) back to the door, clear of (6, 1).
    EXPECT_FALSE(play(case1, to_door + door_to_key1 + "ssssssaaasaaaa"));
    EXPECT_TRUE(
        shows(last_frame(), maze_turn(key_fled_line, level1_map().set(6, 1, "钥").player(8, 1))));
}

// On normal the first step onto the door throws the player to (7, 5) with
// the key at (1, 8).
TEST_F(Level1, NormalDoorThrowsBack) {
    start_with(0, normal);
    play(case1, to_door);
    EXPECT_TRUE(
        shows(last_frame(), maze_turn(door_seen_line, level1_map().set(1, 8, "钥").player(7, 5))));
}

// Every ending on every difficulty where it exists: the screen is cleared,
// the story typed, and a loss waits under its prompt; a win returns as soon
// as the story is typed.
TEST_F(Level1, Endings) {
    const ending_case cases[] = {
        {easy, routes::level1::easy_win, win_easy, nullptr},
        {normal, win, win_kick, nullptr},
        {hard, win, win_kick, nullptr},
        {easy, key_caught + key3_to_door, brother, lose},
        {normal, key_caught + key3_to_door, brother, lose},
        {hard, key_caught + key3_to_door, brother, lose},
        {normal, key_flown_twice + key2_to_door, no_key, lose},
        {hard, key_flown_twice + key2_to_door, no_key, lose},
    };
    for (const auto& ec : cases) {
        start_with(1, ec.diff);
        expect_ending(case1, ec);
    }
}

// On normal, a turn that ends in row 6 or column 6 loses the direct return
// for good: the door then does nothing, and the hunt ends in the no-key loss.
TEST_F(Level1, NormalDirectReturnLost) {
    for (std::string detour : {"ws", "da"}) {
        SCOPED_TRACE(detour);
        start_with(0, normal);
        EXPECT_FALSE(play(case1, to_door + detour + straight_back));
        EXPECT_TRUE(shows(last_frame(),
                          maze_turn(door_seen_line, level1_map().set(1, 8, "钥").player(8, 1))));
        play(case1, to_door + detour + straight_back + door_to_key1 + key1_to_key2 + key2_to_door);
        EXPECT_TRUE(shows(last_frame(), story_frame(no_key, lose)));
        EXPECT_EQ(cs[1], 0);
    }
}

// D and A held together move right and back in one turn; crossing column 6
// that way ends the turn outside it, so the direct return still wins.
TEST_F(Level1, ChordRightAndBack) {
    start_with(0, normal);
    play(case1, to_door + "(da)");
    EXPECT_TRUE(
        shows(last_frame(), maze_turn(door_seen_line, level1_map().set(1, 8, "钥").player(7, 5))));
    EXPECT_TRUE(play(case1, to_door + "(da)" + straight_back));
    EXPECT_TRUE(shows(con().current(), story_lines(win_kick)));
}

// The first clear raises cs[1] to 1 and writes the save code; a later win
// and every loss write nothing.
TEST_F(Level1, FirstClearUpdate) {
    start_with(0, normal);
    ASSERT_TRUE(play(case1, win));
    EXPECT_EQ(cs[1], 1);
    std::string code;
    ASSERT_TRUE(saved(&code));
    EXPECT_EQ(code, out(0, 1, ac));
    EXPECT_EQ(code.substr(1), "a0n");

    std::filesystem::remove_all(dir() / "file");
    ASSERT_TRUE(play(case1, win));
    EXPECT_EQ(cs[1], 1);
    EXPECT_FALSE(saved());

    start_with(0, easy);
    ASSERT_TRUE(play(case1, key_caught + key3_to_door + " "));
    EXPECT_EQ(cs[1], 0);
    EXPECT_FALSE(saved());

    start_with(3, easy);
    ASSERT_TRUE(play(case1, routes::level1::easy_win));
    EXPECT_EQ(cs[1], 3);
    EXPECT_FALSE(saved());
}

// A first clear whose save fails keeps the failure line and the code on
// screen until a key is pressed, instead of the menu wiping it at once.
TEST_F(Level1, FailedSaveWaitsForAKey) {
    std::ofstream(dir() / "file") << "not a folder";
    start_with(0, normal);
    EXPECT_FALSE(play(case1, win));
    EXPECT_EQ(cs[1], 1);
    frame want = story_lines(win_kick);
    want.emplace_back("存档文件./file/userdata.txt无法写入,请记下读档码:" + out(0, 1, ac), 12);
    EXPECT_TRUE(shows(last_frame(), want));
    EXPECT_TRUE(play(case1, win + " "));
}

// The intro plays while the level is not cleared and stories are on, with
// the prompt right under the story's closing empty line.
TEST_F(Level1, Intro) {
    start_with(0, normal, true);
    play(case1, "");
    frame want = story_lines(level1::intro);  // its closing space leaves an empty line
    want.emplace_back(continue_prompt, 7);
    EXPECT_TRUE(shows(last_frame(), want));
    play(case1, " ");
    EXPECT_TRUE(shows(last_frame(), maze_turn(start_line, level1_map().player(1, 1))));

    for (auto [progress, stories] : {std::pair{1, true}, std::pair{0, false}}) {
        start_with(progress, normal, stories);
        play(case1, "");
        EXPECT_EQ(con().pauses(), 1);
        EXPECT_TRUE(shows(last_frame(), maze_turn(start_line, level1_map().player(1, 1))));
    }
}

// A second attempt starts from the pristine map, whatever the first one
// did to its working copy.
TEST_F(Level1, SecondAttemptStartsFresh) {
    start_with(0, easy);
    play(case1, "");
    const screen fresh = last_frame();
    play(case1, key_flown_twice);
    ASSERT_TRUE(last_frame().contains("钥"));
    play(case1, "");
    EXPECT_TRUE(last_frame() == fresh);
}

// A key that is none of the level's redraws the same frame and changes nothing.
TEST_F(Level1, OtherKeysChangeNothing) {
    start_with(0, normal);
    play(case1, "ss");
    const screen before = last_frame();
    play(case1, "ssx4 ");
    EXPECT_TRUE(last_frame() == before);
    EXPECT_EQ(con().pauses(), 6);
}

}  // namespace
}  // namespace mzq::test
