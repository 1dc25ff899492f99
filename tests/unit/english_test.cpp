// The game in English: its screens stated whole, stories typed with their
// own line breaks at the same pace per letter, every level won on every
// difficulty along the routes the Chinese tests walk, with no Chinese on
// any screen but the pictures of the mazes, and the English notice board.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/menu.h"
#include "screens/screens.h"
#include "support/english_screens.h"
#include "text/language.h"
#include "text/text.h"
#include "unit/play.h"

namespace mzq::test {
namespace {

class English : public play_test {
  protected:
    void SetUp() override {
        play_test::SetUp();
        set_screen_language("en");
    }
};

// The main menu, the level list and every briefing, the control console's
// pages and the achievements, each checked whole.
TEST_F(English, MenusWhole) {
    for (int progress : {0, 5}) {
        cs[1] = progress;
        script("");
        draw_menu();
        EXPECT_TRUE(shows(con().current(), english::main_menu(progress))) << progress;
    }
    for (const auto& [progress, show_all] : {std::pair{0, false}, {2, true}, {5, false}}) {
        start_with(progress, normal);
        c[show_all_levels] = show_all ? 1 : 0;
        EXPECT_FALSE(play(ch_case1, ""));
        EXPECT_TRUE(shows(last_frame(), english::level_list(progress, show_all))) << progress;
    }
    for (int n = 1; n <= 5; ++n) {
        for (difficulty_level d : {easy, normal, hard}) {
            start_with(5, d);
            play(ch_case1, std::string(1, static_cast<char>('3' + n)));
            ASSERT_GE(con().frames().size(), 2u);
            EXPECT_TRUE(shows(con().frames()[1], english::briefing(n, d))) << n;
        }
    }
    reset_state();
    auto& console = script("d1yb");
    EXPECT_TRUE(!run_to_end([&] { ctrl(console, console); }));
    ASSERT_EQ(console.frames().size(), 4u);
    EXPECT_TRUE(shows(console.frames()[0], english::console_page1(normal)));
    EXPECT_TRUE(shows(console.frames()[1], english::console_page2(false, false)));
    EXPECT_TRUE(shows(console.frames()[2], english::console_page2(true, false)));
    EXPECT_TRUE(shows(console.frames()[3], english::console_page2(true, true)));
    for (int earned = 0; earned < 2; ++earned) {
        ac[0] = ac[1] = earned;
        auto& con = script("x");
        EXPECT_FALSE(run_to_end([&] { atimet(con); }));
        EXPECT_TRUE(shows(con.frames()[0], english::achievements(earned, earned)));
    }
}

// The typewriter in English: a space is a space and "\n" starts a new line;
// every character, the line break included, takes one step of 30 ms.
TEST_F(English, StoriesBreakAtNewlines) {
    auto& con = script("");
    print("Hi you\nok", con);
    EXPECT_EQ(con.transcript(), "Hi you\nok\n");
    EXPECT_EQ(con.now_ms(), 9 * 30);
    EXPECT_TRUE(shows(con.current(), {{"Hi you", 13}, {"ok", 13}, {"", 7}}));
}

// The Chinese characters on a screen other than the maze's pictures, which
// stay as they are in every language.
std::string chinese_on(const screen& s) {
    static const std::u32string pictures = U"墙门钥樯糖花石怪我喵刺电";
    std::string found;
    const std::string text = s.text();
    for (std::string_view rest = text; !rest.empty();) {
        char32_t cp;
        const std::size_t n = utf8_decode(rest, cp);
        const bool chinese = (cp >= 0x3000 && cp <= 0x9fff) || (cp >= 0xff00 && cp <= 0xffef);
        if (chinese && pictures.find(cp) == std::u32string::npos) found += rest.substr(0, n);
        rest.remove_prefix(n);
    }
    return found;
}

// Every screen the last play showed, and the one it left, hold no Chinese.
::testing::AssertionResult all_english(const scripted_backend& con) {
    std::vector<const screen*> shown;
    for (const screen& s : con.frames()) shown.push_back(&s);
    shown.push_back(&con.current());
    for (const screen* s : shown) {
        const std::string chinese = chinese_on(*s);
        if (!chinese.empty()) {
            return ::testing::AssertionFailure() << "Chinese on screen: " << chinese << "\n"
                                                 << s->text();
        }
    }
    return ::testing::AssertionSuccess();
}

// The map of level 1 as its first turn draws it.
grid_picture map1() {
    return grid_picture({"墙墙墙墙墙墙墙墙墙墙", "墙                墙", "墙  墙墙墙墙墙墙  墙",
                         "墙  墙墙墙墙墙墙  墙", "墙            墙  墙", "墙墙墙墙墙墙      墙",
                         "墙          墙墙  墙", "墙墙墙墙墙        墙", "墙门        墙墙墙墙",
                         "墙墙墙墙墙墙墙墙墙墙"},
                        {{"墙", 'a'}, {"门", '9'}});
}

// Level 1's intro in English, its empty line and prompt; then its first turn,
// whole: the status line, an empty line, the maze with the player at the start.
TEST_F(English, LevelOneIntroAndFrameWhole) {
    start_with(0, normal, true);
    EXPECT_FALSE(play(case1, " "));
    ASSERT_FALSE(con().frames().empty());
    EXPECT_TRUE(shows(con().frames()[0],
                      lines_of("You land hard on the ground. Looking around, you find yourself in "
                               "a dark,\n"
                               "damp passage.\n"
                               "You think of the missing-person cases on the news these last few "
                               "days:\n"
                               "the police still have no leads at all.\n"
                               "You cannot remember how you got here. Whatever happened, you mean "
                               "to get out.\n"
                               "Little do you know that in this matrix, which is not one bit "
                               "tricky\n"
                               "(make that a billion bits), you will find an astonishing "
                               "secret......",
                               13) +
                          frame{{"", 7}, {"Press any key to continue", 7}}));
    EXPECT_TRUE(shows(last_frame(),
                      maze_turn("Try steering your character into the big door with W, A, S, D!",
                                map1().player(1, 1))));
}

// One first clear in English along a Chinese test's route, with every story
// shown: the first line of the winning story.
struct english_win {
    void (*level)(handle);
    int number;
    difficulty_level diff;
    std::string keys;
    const char* story;
};

// Every level on every difficulty: the intro is dismissed with a key, the
// route walked, the level won (the progress rises), its story English, and
// no screen on the way shows Chinese but the maze's pictures.
TEST_F(English, EveryLevelWonOnEveryDifficulty) {
    using namespace routes;
    const char* const kick = "Furious at being fooled by a door, you give it a mighty kick.";
    const char* const hole =
        "You find a hole in the wall and squeeze through. The view opens up "
        "before you.";
    const char* const home = "When you open your eyes again, you are in a cosy room.";
    const char* const exit =
        "Through your tireless efforts, you have found the exit of this "
        "matrix at last.";
    const english_win wins[] = {
        {case1, 1, easy, level1::easy_win,
         "You brought no key, but the door saw how hard you had tried"},
        {case1, 1, normal, level1::win, kick},
        {case1, 1, hard, level1::win, kick},
        {case2, 2, easy, level2::easy_win, hole},
        {case2, 2, normal, level2::normal_win, hole},
        {case2, 2, hard, level2::hard_win,
         "Being a careful little kid, you noticed the rule had the wrong colour!"},
        {case3, 3, easy, level3::easy_to_stone + "137\n ", home},
        {case3, 3, normal, level3::to_monster(7) + "713\n ", home},
        {case4, 4, easy, level4::easy_win,
         "You seize the chance and run for the door, into "
         "darkness......"},
        {case4, 4, normal, level4::normal_win,
         "You argue with Meowmeow about his absurd claim, but he refuses to listen."},
        {case4, 4, hard, level4::hard_win,
         "You find a spike wall that can be passed and charge it with all your might."},
        {case5, 5, easy, level5::quiet_win, exit},
        {case5, 5, normal, level5::chase_win, exit},
        {case5, 5, hard, level5::quiet_win, exit},
    };
    for (const english_win& w : wins) {
        SCOPED_TRACE("level " + std::to_string(w.number) + " on " +
                     std::to_string(static_cast<int>(w.diff)));
        start_with(w.number - 1, w.diff, true);
        EXPECT_TRUE(play(w.level, " " + w.keys));
        EXPECT_EQ(cs[1], w.number);
        // A quick win leaves its story on the screen, any other waits under it.
        EXPECT_TRUE(con().last_frame_with(w.story) != nullptr || con().current().contains(w.story));
        EXPECT_TRUE(all_english(con()));
    }
}

// Hard level 3 in English: the flower line names the drawn count and its
// riddle points at the units place; the code 1, pushes, flowers opens.
TEST_F(English, HardDoorCodeFromTheEnglishClues) {
    using namespace routes::level3;
    for (unsigned seed : {1u, 9u}) {
        const draws d = seeded(seed);
        const std::string route = to_counter + routes::repeat("d", d.pushes) + passage_to_flower;
        start_with(2, hard);
        c[difficulty] = static_cast<std::int32_t>(hard);
        ASSERT_FALSE(play(case3, route));
        EXPECT_EQ(last_frame().row_text(0), "You count the little flowers on the ground: " +
                                                std::to_string(d.flowers) + ". Very pretty.");
        EXPECT_EQ(last_frame().row_text(1), "Beside them lies a note: We belong in the ones place");
        seeded(seed);
        EXPECT_TRUE(play(case3, route + flower_to_monster + std::to_string(hard_code(d)) + "\n "));
        EXPECT_EQ(cs[1], 3) << "seed " << seed;
        EXPECT_TRUE(all_english(con()));
    }
}

// The English notice board, whole: in English the board shows
// strings/notice1.en.mzq (not the Chinese notice beside it) through the same
// markup, its words parted by full-width spaces since an ASCII space is a
// line break there; the title in English and the closing line.
TEST_F(English, NoticeBoardWhole) {
    std::filesystem::create_directories("strings");
    for (const char* name : {"notice1.mzq", "notice1.en.mzq"}) {
        std::filesystem::copy_file(std::string(MZQ_SOURCE_DIR "/assets/strings/") + name,
                                   std::string("strings/") + name);
    }
    auto& con = script("x");
    EXPECT_FALSE(run_to_end([&] { notice(con); }));
    const std::string gap(49, ' '), wider(54, ' ');
    const frame board = {
        {"[v0.5 Game News]", 9},
        {"", 7},
        english::title_line(),
        {"", 7},
        {"This　update　(v0.5):", 7},
        {"1.Chapter　1,　\"Secrets　of　the　Matrix\":　all　five　levels　are　open!", 7},
        {"2.New　control　console:　difficulty,　stories　and　level　names.", 7},
        {"3.New　achievements:　two　of　them　wait　for　you.", 7},
        {"4.Offline　login:　type　your　save　code　at　start　to　go　on.", 7},
        {"", 7},
        {"Chapter　1:　Secrets　of　the　Matrix", 7},
        {"　five　mazes,　five　tricks:　a　runaway　key,　rules　that　bite,", 7},
        {"　a　door　code,　closing　spike　walls　and　a　monster　in　the　dark.", 7},
        {"", 7},
        {"Keys:", 7},
        {"　Ｗ／Ａ／Ｓ／Ｄ　move　　　１　level　list　　　　　　０　save", 7},
        {"　９　achievements　　　　　Ｃｔｒｌ＋Ｅ　console　　　Ｃｔｒｌ＋Ｚ　notices", 7},
        {"　Ｂ　back", 7},
        {"", 7},
        {gap + "have　fun,　adventurers!", 7},
        {wider + "the　Riddle　Maze　team", 7},
        {"", 7},
        {"Press any key to return to the main menu", 7},
    };
    EXPECT_TRUE(shows(con.current(), board));
    EXPECT_LT(con.current().cursor_row(), 24);
}

}  // namespace
}  // namespace mzq::test
