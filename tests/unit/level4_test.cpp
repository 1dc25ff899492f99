// Level 4, "两面夹击": the closing spike bands, the stop sequence on easy,
// the television and its character on normal, the spike pass on hard and the
// achievement the quote awards, played on the scripted console.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chapter1/chapter1.h"
#include "save/save_code.h"
#include "unit/maze_script.h"
#include "unit/play.h"

namespace mzq::test {
namespace {

const std::string spike_row = repeat("刺", 15);
const std::string open_row = "墙" + repeat("  ", 13) + "墙";
const std::string start_row = "墙门" + repeat("  ", 7) + "我  电    墙";
const char* const death_text = "你被尖刺扎成了刺猬,通关失败\n按任意键返回首页";
const char* const achievement_line = "恭喜解锁成就:[数学天才!]";
const char* const walls_stopped = "慢慢靠近的墙壁似乎停下了......";
const char* const door_story_end = "你赶紧抓住机会向大门跑去,你进入了一片黑暗中......";
const char* const kill_story_end = "趁着喵喵倒下,尖刺都在为他悲伤,你趁机溜了出去,";
const char* const spike_wall_story_end = "你发现了一面可以穿过去的刺墙,你用尽全身力气向它撞去";
const char* const win_prompt = "按任意键返回首页";

class Level4 : public play_test {
  protected:
    void SetUp() override {
        play_test::SetUp();
        cs[1] = 4;
        c[hide_story] = 1;
    }
    // Plays the level at this difficulty; true when it returned before the
    // script ran out.
    bool play(int diff, const std::string& s) {
        c[difficulty] = diff;
        return play_test::play(case4, s);
    }
    const screen& last() { return last_frame(); }
    // The 15 grid rows of the last frame, which start below `status_rows`.
    std::vector<std::string> grid(int status_rows = 1) { return rows_of(last(), status_rows, 15); }
    bool died() { return last().text() == death_text && last().color_at(0, 0) == 14; }
    // A won ending: this story, an empty line and the prompt.
    bool won_with(const std::string& story_part) {
        return ending_shows(last(), story_part, win_prompt);
    }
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
    for (int diff : {1, 2, 3}) {
        ASSERT_FALSE(play(diff, ""));
        EXPECT_EQ(last().row_text(0), "");
        std::vector<std::string> want(15, open_row);
        want[0] = want[14] = spike_row;
        if (diff == 2) want[1] = want[13] = spike_row;
        want[7] = start_row;
        EXPECT_EQ(grid(), want) << diff;
        EXPECT_EQ(last().color_at(1, 0), 8);    // spikes grey
        EXPECT_EQ(last().color_at(4, 0), 13);   // walls bright magenta
        EXPECT_EQ(last().color_at(8, 2), 9);    // door
        EXPECT_EQ(last().color_at(8, 22), 10);  // television
        EXPECT_EQ(last().color_at(8, 18), 7);   // the player
    }
}

// Standing still, easy and hard allow seven key presses and normal six: the
// spike check before the next one kills (bright yellow, written at once).
TEST_F(Level4, PressesBeforeTheSpikes) {
    const std::pair<int, int> allowed[] = {{1, 7}, {2, 6}, {3, 7}};
    for (auto [diff, n] : allowed) {
        ASSERT_FALSE(play(diff, repeat("x", n - 1)));
        auto rows = grid();
        EXPECT_EQ(rows[7], start_row) << diff;
        EXPECT_EQ(rows[6], spike_row) << diff;
        EXPECT_EQ(rows[8], spike_row) << diff;

        ASSERT_FALSE(play(diff, repeat("x", n)));
        EXPECT_TRUE(died()) << diff;
        EXPECT_TRUE(con().sleeps().empty()) << diff;  // no typewriter
        ASSERT_TRUE(play(diff, repeat("x", n) + "x"));
        EXPECT_EQ(cs[1], 4);
    }
}

// A spike row draws "刺" over the player's cell: walking up into the upper
// band shows no "我" in the last drawing, and the level ends there.
TEST_F(Level4, SpikeRowCoversPlayer) {
    ASSERT_FALSE(play(1, "wwww"));
    EXPECT_TRUE(died());
    std::vector<std::string> want(15, open_row);
    for (int r : {0, 1, 2, 3, 4, 10, 11, 12, 13, 14}) want[r] = spike_row;
    want[7] = "墙门" + repeat("  ", 9) + "电    墙";
    EXPECT_EQ(last_drawn_grid(), want);
}

// Easy: 1, 1, 3 stops the walls (bands at rows 0-2 and 12-14), and the door
// is then reached; 1, 3, 1, 3 completes it too, 3, 1, 1 and 1, 3 do not.
TEST_F(Level4, EasyStopSequence) {
    ASSERT_FALSE(play(1, "113"));
    EXPECT_EQ(last().row_text(0), walls_stopped);
    EXPECT_EQ(last().color_at(0, 0), 10);
    std::vector<std::string> want(15, open_row);
    for (int r : {0, 1, 2, 12, 13, 14}) want[r] = spike_row;
    want[7] = start_row;
    EXPECT_EQ(grid(), want);

    const std::string to_door = repeat("a", 8);
    ASSERT_FALSE(play(1, "113" + to_door));
    EXPECT_TRUE(won_with(door_story_end));
    ASSERT_FALSE(play(1, "1313" + to_door));
    EXPECT_TRUE(won_with(door_story_end));
    ASSERT_TRUE(play(1, "311" + to_door));
    EXPECT_TRUE(died());
    ASSERT_TRUE(play(1, "13" + to_door));  // a 3 before the second 1 does nothing
    EXPECT_TRUE(died());
}

// Once the walls stop, the line stays "stopped" even with the television
// on, so the achievement cannot show.
TEST_F(Level4, EasyStoppedLineHidesTheQuote) {
    ASSERT_FALSE(play(1, "113dde"));
    EXPECT_EQ(last().row_text(0), walls_stopped);
    EXPECT_EQ(ac[0], 0);
}

// Normal: D, D, E, 2, A, K wins on the sixth press; the character shows on
// (7, 10) after 2, and one more press anywhere before K loses.
TEST_F(Level4, NormalRemovesTheCharacter) {
    ASSERT_FALSE(play(2, "dde2"));
    EXPECT_EQ(last().row_text(0), "听了喵喵的离谱发言,你十分生气,1+1=2才对!你掏出手机打算投诉");
    EXPECT_EQ(grid()[7], "墙门" + repeat("  ", 8) + "喵我    墙");
    EXPECT_EQ(last().color_at(8, 20), 2);
    ASSERT_FALSE(play(2, "dde2a"));
    EXPECT_EQ(last().row_text(0), "你掏出手机,却发现电视里的喵喵凭空出现了!");

    ASSERT_FALSE(play(2, "dde2ak"));
    EXPECT_TRUE(won_with(kill_story_end));
    ASSERT_TRUE(play(2, "dde2xak"));
    EXPECT_TRUE(died());
}

// Normal: keys held together follow the poll order: D+E on the television
// switches it on, A+K steps onto the character and removes it.
TEST_F(Level4, NormalChords) {
    ASSERT_FALSE(play(2, keys("d(de)2(ak)")));
    EXPECT_TRUE(won_with(kill_story_end));
}

// Normal: 2 before the television is on, and K off the character, do nothing.
TEST_F(Level4, NormalKeysOutOfTurn) {
    ASSERT_FALSE(play(2, "dd2"));
    EXPECT_EQ(last().row_text(0), "你发现了一台电视,按E键和电视交互");
    EXPECT_EQ(grid()[7], "墙门" + repeat("  ", 9) + "我    墙");
    ASSERT_FALSE(play(2, "dde2k"));
    EXPECT_EQ(grid()[7], "墙门" + repeat("  ", 8) + "喵我    墙");
}

// The quote's first showing adds the achievement line (same green) and sets
// ac[0]; later turns show the quote alone, and a later death keeps ac[0].
TEST_F(Level4, AchievementLineOnce) {
    ASSERT_FALSE(play(2, "dde"));
    EXPECT_EQ(rows_of(last(), 0, 3),
              (std::vector<std::string>{"电视里正在播放一段知名哲学家喵喵的名言:一加一等于三",
                                        "(提示:得数是一条关键线索)", achievement_line}));
    EXPECT_EQ(last().color_at(2, 0), 10);
    EXPECT_EQ(grid(3)[7], "墙门" + repeat("  ", 9) + "我    墙");
    EXPECT_EQ(ac[0], 1);

    ASSERT_TRUE(play(2, "ddexxxx"));
    const auto& frames = con().frames();
    const screen& quote_again = frames[frames.size() - 2];
    EXPECT_EQ(quote_again.row_text(1), "(提示:得数是一条关键线索)");
    EXPECT_EQ(quote_again.row_text(2), spike_row);  // the grid follows the quote
    EXPECT_FALSE(quote_again.contains(achievement_line));
    EXPECT_TRUE(died());
    EXPECT_EQ(ac[0], 1);
}

// Hard: in the television's column when the bands arrive the player passes
// the spike wall; one column off, the player dies. Key 2 does nothing.
TEST_F(Level4, HardColumnEleven) {
    ASSERT_FALSE(play(3, "dd" + repeat("e", 5)));
    EXPECT_TRUE(won_with(spike_wall_story_end));
    ASSERT_FALSE(play(3, "d" + repeat("e", 6)));
    EXPECT_TRUE(died());
    ASSERT_FALSE(play(3, "dde2"));
    EXPECT_EQ(last().row_text(1), "(提示:得数是一条关键线索)");
    EXPECT_EQ(grid(2)[7], "墙门" + repeat("  ", 9) + "我    墙");
}

// A first clear raises cs[1] to 4 and saves the code with the achievement;
// a later win and a death write nothing.
TEST_F(Level4, FirstClearOnly) {
    cs[1] = 3;
    coin = 90;
    ASSERT_TRUE(play(2, "dde2akx"));
    EXPECT_EQ(cs[1], 4);
    std::string code;
    ASSERT_TRUE(saved(&code));
    const std::int32_t earned[2] = {1, 0};
    EXPECT_EQ(code, out(90, 4, earned));

    std::filesystem::remove(dir() / "file" / "userdata.txt");
    ASSERT_TRUE(play(1, "113" + repeat("a", 8) + "x"));
    EXPECT_EQ(cs[1], 4);
    EXPECT_FALSE(saved());

    cs[1] = 3;
    ASSERT_TRUE(play(2, repeat("x", 6) + "x"));
    EXPECT_EQ(cs[1], 3);
    EXPECT_FALSE(saved());
}

// The intro names six steps on easy and five on normal and hard, then an
// empty line and the continue prompt.
TEST_F(Level4, IntroByDifficulty) {
    cs[1] = 3;
    c[hide_story] = 0;
    for (int diff : {1, 2, 3}) {
        ASSERT_FALSE(play(diff, ""));
        const std::string text = con().frames()[0].text();
        EXPECT_NE(text.find(diff == 1 ? "你还有走6步的时间逃离这里" : "你还有走5步的时间逃离这里"),
                  std::string::npos);
        EXPECT_NE(text.find("尽快离开这里吧!\n\n按任意键继续游戏"), std::string::npos);
    }
}

// A second start plays from the pristine room, without the character.
TEST_F(Level4, SecondStartFromPristineMap) {
    ASSERT_FALSE(play(2, ""));
    const screen pristine = con().frames()[0];
    ASSERT_TRUE(play(2, "dde2xxx"));
    ASSERT_FALSE(play(2, ""));
    EXPECT_EQ(con().frames()[0], pristine);
}

}  // namespace
}  // namespace mzq::test
