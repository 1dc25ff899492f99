// Level 4, "两面夹击": the closing spike bands, the stop sequence on easy,
// the television and its character on normal, the spike pass on hard and the
// achievement the quote awards, played on the scripted console.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chapter1/chapter1.h"
#include "save/save_code.h"
#include "unit/play.h"

namespace mzq::test {
namespace {

using namespace routes::level4;
using routes::repeat;

const char* const death_text = "你被尖刺扎成了刺猬,通关失败\n按任意键返回首页";
const char* const quote =
    "电视里正在播放一段知名哲学家喵喵的名言:一加一等于三\n(提示:得数是一条关键线索)";
const char* const achievement_line = "恭喜解锁成就:[数学天才!]";
const char* const walls_stopped = "慢慢靠近的墙壁似乎停下了......";
const char* const tv_found = "你发现了一台电视,按E键和电视交互";
const char* const complaint_line = "听了喵喵的离谱发言,你十分生气,1+1=2才对!你掏出手机打算投诉";
const char* const character_met = "你掏出手机,却发现电视里的喵喵凭空出现了!";
const char* const door_story = "你赶紧抓住机会向大门跑去,你进入了一片黑暗中......";
const char* const character_killed_story =
    "你开始和发表离谱言论的喵喵争论,但他坚持不听 你气愤地输入了/kill指令 "
    "趁着喵喵倒下,尖刺都在为他悲伤,你趁机溜了出去, 进入了一片黑暗中......";
const char* const spike_wall_story =
    "你发现了一面可以穿过去的刺墙,你用尽全身力气向它撞去 你进入了一片黑暗中......";
const char* const escape_prompt = "按任意键返回首页";

const frame death = lines_of(death_text, 14);

// The room as the level draws it with the spike bands at rows 0 to top and
// bottom to 14 (grey "刺" over whatever they cover): walls bright magenta,
// the door bright blue, the television bright green, 喵喵 dark green.
grid_picture room(int top, int bottom) {
    grid_picture g({"墙墙墙墙墙墙墙墙墙墙墙墙墙墙墙", "墙                          墙",
                    "墙                          墙", "墙                          墙",
                    "墙                          墙", "墙                          墙",
                    "墙                          墙", "墙门                  电    墙",
                    "墙                          墙", "墙                          墙",
                    "墙                          墙", "墙                          墙",
                    "墙                          墙", "墙                          墙",
                    "墙墙墙墙墙墙墙墙墙墙墙墙墙墙墙"},
                   {{"墙", 'd'}, {"门", '9'}, {"电", 'a'}, {"喵", '2'}, {"刺", '8'}});
    for (int row = 0; row < 15; ++row) {
        if (row > top && row < bottom) continue;
        for (int col = 0; col < 15; ++col) g.set(row, col, "刺");
    }
    return g;
}

// A turn: the status line in bright green with no empty line after it (an
// empty line, no colour, before the television is found), then the room.
frame room_turn(std::string_view status, const grid_picture& grid) {
    return above(lines_of(status, 10), grid);
}

class Level4 : public play_test {
  protected:
    void SetUp() override {
        play_test::SetUp();
        start_with(4, normal);
    }
    // Plays the level at this difficulty; true when it returned before the
    // script ran out.
    bool play(difficulty_level d, const std::string& s) {
        c[difficulty] = static_cast<std::int32_t>(d);
        return play_test::play(case4, s);
    }
    bool died() { return shows(last_frame(), death); }
    // The grid that the last turn drew before the level ended: a turn that
    // ends in the spike check never waits, so it is read from the transcript.
    std::vector<std::string> last_drawn_grid() {
        const std::string& t = con().transcript();
        std::string before = t.substr(0, t.rfind(death_text));
        std::vector<std::string> lines;
        std::size_t start = 0, end;
        while ((end = before.find('\n', start)) != std::string::npos) {
            lines.push_back(before.substr(start, end - start));
            start = end + 1;
        }
        return {lines.end() - 15, lines.end()};
    }
};

// The first turn: no status line yet (an empty line, no colour set), then
// the room; normal starts with two spike rows at each side.
TEST_F(Level4, StartFrames) {
    for (difficulty_level d : {easy, normal, hard}) {
        ASSERT_FALSE(play(d, ""));
        const grid_picture grid = d == normal ? room(1, 13) : room(0, 14);
        EXPECT_TRUE(shows(last_frame(), room_turn("", grid_picture(grid).player(7, 9))))
            << static_cast<int>(d);
    }
}

// Standing still, easy and hard allow seven key presses and normal six: the
// spike check before the next one kills (bright yellow, written at once).
TEST_F(Level4, PressesBeforeTheSpikes) {
    const std::pair<difficulty_level, int> allowed[] = {{easy, 7}, {normal, 6}, {hard, 7}};
    for (auto [d, n] : allowed) {
        SCOPED_TRACE(static_cast<int>(d));
        ASSERT_FALSE(play(d, repeat("x", n - 1)));
        EXPECT_TRUE(shows(last_frame(), room_turn("", room(6, 8).player(7, 9))));

        ASSERT_FALSE(play(d, repeat("x", n)));
        EXPECT_TRUE(died());
        EXPECT_TRUE(con().sleeps().empty());  // no typewriter
        ASSERT_TRUE(play(d, repeat("x", n) + "x"));
        EXPECT_EQ(cs[1], 4);
    }
}

// A spike row draws "刺" over the player's cell: walking up into the upper
// band shows no "我" in the last drawing, and the level ends there.
TEST_F(Level4, SpikeRowCoversPlayer) {
    ASSERT_FALSE(play(easy, "wwww"));
    EXPECT_TRUE(died());
    std::vector<std::string> want;
    for (const shown_line& l : room(4, 10).lines()) want.push_back(l.text);
    EXPECT_EQ(last_drawn_grid(), want);
}

// Easy: 1, 1, 3 stops the walls (bands at rows 0-2 and 12-14), and the door
// is then reached; 1, 3, 1, 3 completes it too, 3, 1, 1 and 1, 3 do not.
TEST_F(Level4, EasyStopSequence) {
    ASSERT_FALSE(play(easy, stop_walls));
    EXPECT_TRUE(shows(last_frame(), room_turn(walls_stopped, room(2, 12).player(7, 9))));

    const frame door_win = story_frame(door_story, escape_prompt);
    ASSERT_FALSE(play(easy, stop_walls + to_door));
    EXPECT_TRUE(shows(last_frame(), door_win));
    ASSERT_FALSE(play(easy, "1313" + to_door));
    EXPECT_TRUE(shows(last_frame(), door_win));
    ASSERT_TRUE(play(easy, "311" + to_door));
    EXPECT_TRUE(died());
    ASSERT_TRUE(play(easy, "13" + to_door));  // a 3 before the second 1 does nothing
    EXPECT_TRUE(died());
}

// Once the walls stop, the line stays "stopped" even with the television
// on, so the achievement cannot show.
TEST_F(Level4, EasyStoppedLineHidesTheQuote) {
    ASSERT_FALSE(play(easy, stop_walls + "dde"));
    EXPECT_TRUE(shows(last_frame(), room_turn(walls_stopped, room(2, 12).player(7, 11))));
    EXPECT_EQ(ac[0], 0);
}

// Normal: D, D, E, 2, A, K wins on the sixth press; the character shows on
// (7, 10) after 2, and one more press anywhere before K loses.
TEST_F(Level4, NormalRemovesTheCharacter) {
    ASSERT_FALSE(play(normal, "dde2"));
    EXPECT_TRUE(
        shows(last_frame(), room_turn(complaint_line, room(5, 9).set(7, 10, "喵").player(7, 11))));
    ASSERT_FALSE(play(normal, "dde2a"));
    EXPECT_TRUE(shows(last_frame(), room_turn(character_met, room(6, 8).player(7, 10))));

    ASSERT_FALSE(play(normal, remove_character));
    EXPECT_TRUE(shows(last_frame(), story_frame(character_killed_story, escape_prompt)));
    ASSERT_TRUE(play(normal, "dde2xak"));
    EXPECT_TRUE(died());
}

// Normal: keys held together follow the poll order: D+E on the television
// switches it on, A+K steps onto the character and removes it.
TEST_F(Level4, NormalChords) {
    ASSERT_FALSE(play(normal, "d(de)2(ak)"));
    EXPECT_TRUE(shows(last_frame(), story_frame(character_killed_story, escape_prompt)));
}

// Normal: 2 before the television is on, and K off the character, do nothing.
TEST_F(Level4, NormalKeysOutOfTurn) {
    ASSERT_FALSE(play(normal, "dd2"));
    EXPECT_TRUE(shows(last_frame(), room_turn(tv_found, room(4, 10).player(7, 11))));
    ASSERT_FALSE(play(normal, "dde2k"));
    EXPECT_TRUE(
        shows(last_frame(), room_turn(complaint_line, room(6, 8).set(7, 10, "喵").player(7, 11))));
}

// The quote's first showing adds the achievement line (same green) and sets
// ac[0]; later turns show the quote alone, and a later death keeps ac[0].
TEST_F(Level4, AchievementLineOnce) {
    ASSERT_FALSE(play(normal, "dde"));
    EXPECT_TRUE(shows(last_frame(), room_turn(std::string(quote) + "\n" + achievement_line,
                                              room(4, 10).player(7, 11))));
    EXPECT_EQ(ac[0], 1);

    ASSERT_TRUE(play(normal, "ddexxxx"));
    const auto& frames = con().frames();
    EXPECT_TRUE(shows(frames[frames.size() - 2], room_turn(quote, room(6, 8).player(7, 11))));
    EXPECT_TRUE(died());
    EXPECT_EQ(ac[0], 1);
}

// Hard: in the television's column when the bands arrive the player passes
// the spike wall; one column off, the player dies. Key 2 does nothing.
TEST_F(Level4, HardColumnEleven) {
    ASSERT_FALSE(play(hard, pass_spikes));
    EXPECT_TRUE(shows(last_frame(), story_frame(spike_wall_story, escape_prompt)));
    ASSERT_FALSE(play(hard, "d" + repeat("e", 6)));
    EXPECT_TRUE(died());
    ASSERT_FALSE(play(hard, "dde2"));
    EXPECT_TRUE(shows(last_frame(), room_turn(quote, room(4, 10).player(7, 11))));
}

// A first clear raises cs[1] to 4 and saves the code with the achievement;
// a later win and a death write nothing.
TEST_F(Level4, FirstClearOnly) {
    cs[1] = 3;
    coin = 90;
    ASSERT_TRUE(play(normal, routes::level4::normal_win));
    EXPECT_EQ(cs[1], 4);
    std::string code;
    ASSERT_TRUE(saved(&code));
    const std::int32_t earned[2] = {1, 0};
    EXPECT_EQ(code, out(90, 4, earned));

    std::filesystem::remove(dir() / "file" / "userdata.txt");
    ASSERT_TRUE(play(easy, routes::level4::easy_win));
    EXPECT_EQ(cs[1], 4);
    EXPECT_FALSE(saved());

    cs[1] = 3;
    ASSERT_TRUE(play(normal, repeat("x", 6) + "x"));
    EXPECT_EQ(cs[1], 3);
    EXPECT_FALSE(saved());
}

// The intro names six steps on easy and five on normal and hard, then an
// empty line and the continue prompt.
TEST_F(Level4, IntroByDifficulty) {
    cs[1] = 3;
    c[hide_story] = 0;
    for (difficulty_level d : {easy, normal, hard}) {
        ASSERT_FALSE(play(d, ""));
        const std::string steps = d == easy ? "6" : "5";
        const std::string intro =
            "你发现自己居然回到了自己的房间里 你还没高兴0.145秒钟,你两边的墙壁就突然向你压了过来 "
            "作为数学天才的你一下子就计算出你还有走" +
            steps + "步的时间逃离这里 请动动你聪明的脑袋,尽快离开这里吧!";
        EXPECT_TRUE(shows(con().frames()[0], story_frame(intro, "按任意键继续游戏")))
            << static_cast<int>(d);
    }
}

// A second start plays from the pristine room, without the character.
TEST_F(Level4, SecondStartFromPristineMap) {
    ASSERT_FALSE(play(normal, ""));
    const screen pristine = con().frames()[0];
    ASSERT_TRUE(play(normal, "dde2xxx"));
    ASSERT_FALSE(play(normal, ""));
    EXPECT_EQ(con().frames()[0], pristine);
}

}  // namespace
}  // namespace mzq::test
