// The game in English on a real terminal: chosen by the user's locale or by
// --lang, its login, main menu, level list and a story screen stated whole; and
// Chinese, exactly, when --lang zh overrides an English locale.
#include <gtest/gtest.h>

#include <string>

#include "game_steps.h"
#include "support/english_screens.h"
#include "support/game_screens.h"

namespace mzq::e2e {
namespace {

class EnglishRun : public ::testing::TestWithParam<terminal_kind> {
  protected:
    // A session whose messages' locale is English (its character type stays
    // the harness's C.UTF-8).
    static spawn_options english(terminal_kind kind, std::vector<std::string> args) {
        spawn_options o = session(kind, std::move(args));
        o.env = {"LC_MESSAGES=en_US.UTF-8"};
        return o;
    }
};

// An English locale gets the game in English from the first line on.
TEST_P(EnglishRun, LocaleChoosesEnglish) {
    pty_session s(english(GetParam(), {"--instant"}));
    ASSERT_TRUE(s.expect(test::english::login_prompt()));
    ASSERT_TRUE(s.type_line("0an 0\r"));
    ASSERT_TRUE(s.expect(test::english::main_menu(1)));
    s.tap('1');
    ASSERT_TRUE(s.expect(test::english::level_list(1, false)));
    s.tap('5');
    // --instant: the briefing gives way at once to level 2's intro story.
    EXPECT_TRUE(s.expect(test::lines_of("A hint appears above your head: Keep your hands to "
                                        "yourself!\n"
                                        "At once you remember a painful experience in a game "
                                        "called\n"
                                        "Tales of the Riddle Maze v2.5.0......\n"
                                        "Luckily you have gathered plenty of experience since. "
                                        "Keep going!",
                                        13) +
                         test::frame{{"", 7}, {"Press any key to continue", 7}}));
}

// --lang zh wins over the English locale: the Chinese screens, exactly.
TEST_P(EnglishRun, LangZhKeepsChinese) {
    pty_session s(english(GetParam(), {"--instant", "--lang", "zh"}));
    ASSERT_TRUE(s.expect(test::login_prompt()));
    ASSERT_TRUE(s.type_line("0an 0\r"));
    EXPECT_TRUE(s.expect(test::main_menu(1)));
}

INSTANTIATE_TEST_SUITE_P(Terminals, EnglishRun, both_terminal_kinds(), kind_param_name());

}  // namespace
}  // namespace mzq::e2e
