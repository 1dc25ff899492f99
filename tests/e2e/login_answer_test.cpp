// The network question answered on a line of its own at a real terminal:
// the login's second line read, typed through the game's line editor.
#include <gtest/gtest.h>

#include <string>

#include "game_steps.h"
#include "support/game_screens.h"

namespace mzq::e2e {
namespace {

using test::frame;

struct typed_answer {
    const char* what;
    std::string typed;  // the answer's keys, before Enter
    std::string shown;  // its echo under the question
    bool error_0x11;    // a number other than 0 and 1: the run ends
};

const test::shown_line network_question{"是否允许该程序访问您的网络?(0/1)", 10};
const test::shown_line error_0x11_line{"读入数据错误,代码:0x11", 12};
const std::string backspace = "\x7f";
const std::string ctrl_u = "\x15";
const std::string ctrl_a = "\x01";

// An answer that is no number counts as 0 and the game plays on; a number
// other than 0 and 1 is error 0x11, which ends the run with status 255 and
// leaves the dialogue on the screen. The editing keys act in this second
// read as in the first, and a control byte is part of the line: it spoils
// the number after it.
TEST(TypedAnswer, NetworkAnswerOnItsOwnLine) {
    const typed_answer cases[] = {
        {"zero", "0", "0", false},
        {"letters count as 0", "abc", "abc", false},
        {"the rest of the line is dropped", " 0 7", " 0 7", false},
        {"a decimal point ends the number", "0.9", "0.9", false},
        {"signed zero", "-0", "-0", false},
        {"two", "2", "2", true},
        {"minus one", "-1", "-1", true},
        {"a plus sign, then letters after the 2", "+2x", "+2x", true},
        {"Backspace takes back the 2", "2" + backspace + "0", "0", false},
        {"Ctrl+U takes back the -2", "-2" + ctrl_u + "0", "0", false},
        {"Ctrl+A before a 2 is no number", ctrl_a + "2", "^A2", false},
    };
    for (const typed_answer& k : cases) {
        SCOPED_TRACE(k.what);
        pty_session s(session(terminal_kind::plain));
        ASSERT_TRUE(s.expect(test::login_prompt()));
        ASSERT_TRUE(s.type_line("Kb1n\r"));
        const frame asked = test::login_prompt() + frame{{"Kb1n", 7}, network_question};
        ASSERT_TRUE(s.expect(asked));
        ASSERT_TRUE(s.type_line(k.typed));
        const frame answered = asked + frame{{k.shown, 7}};
        ASSERT_TRUE(s.expect(answered));
        s.tap('\r');
        if (k.error_0x11) {
            EXPECT_TRUE(exited_with(s, s.wait_exit(), 255));
            EXPECT_TRUE(s.expect(answered + frame{error_0x11_line}));
            continue;
        }
        EXPECT_TRUE(s.expect(test::main_menu(2)));
        EXPECT_EQ(s.printed().find(error_0x11_line.text), std::string::npos);
    }
}

}  // namespace
}  // namespace mzq::e2e
