// What a player types at the save-code prompt reaches the code as a
// terminal's line mode would pass it: control bytes included, shown in caret
// form, bytes that form no character shown as U+FFFD, and the editing keys
// taking back what was shown.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game_steps.h"
#include "support/game_screens.h"

namespace mzq::e2e {
namespace {

std::string typed_code_saved(const pty_session& s) {
    std::ifstream in(s.dir() / "file" / "userdata.txt", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The byte Ctrl and a letter send: Ctrl+A is 0x01.
std::string control(char letter) {
    return std::string(1, static_cast<char>(letter & 0x1f));
}

struct typed_code {
    const char* what;
    std::string typed;  // the code, typed key by key before " 0" and Enter
    std::string shown;  // its echo on the prompt's line
    bool error_0x02;    // the achievement character is refused, and the login goes on
    std::string saved;  // the code that key 0 then saves; empty: error 0x01 ends the run
};

const test::shown_line error_0x02_line{"读入数据错误,代码0x02", 12};
const test::shown_line error_0x01_line{"读入存档码错误,代码:0x01", 12};

// The progress a saved code holds, by its second character.
int progress_in(const std::string& code) {
    return static_cast<int>(std::string("0abcpf").find(code[1]));
}

// The save code's characters typed through the terminal, control bytes
// among them: a control byte is no coin character (0 coins, no message), no
// achievement character (error 0x02) and no progress character (error
// 0x01); the progress and achievement tables hold as typed.
TEST(TypedCode, SaveCodeTableTypedOnTheTerminal) {
    const typed_code cases[] = {
        {"Ctrl+A as the coin", control('A') + "b1n", "^Ab1n", false, "Kb1n"},
        {"Ctrl+B before a code", control('B') + "00n", "^B00n", false, "K00n"},
        {"Ctrl+B as the progress", "0" + control('B') + "0n", "0^B0n", false, ""},
        {"Ctrl+Z as the progress", "q" + control('Z') + "1n", "q^Z1n", false, ""},
        {"Ctrl+E as the achievements", "qa" + control('E') + "n", "qa^En", true, "qa0n"},
        {"Ctrl+H typed, not erased", "qb" + control('H') + "n", "qb^Hn", true, "qb0n"},
        {"a tab ends the word", "q\tb1n", "q b1n", true, ""},
        {"grave accent", "q`1n", "q`1n", false, "q01n"},
        {"d reads as p", "qd2n", "qd2n", false, "qp2n"},
        {"f", "qf3n", "qf3n", false, "qf3n"},
        {"upper-case P", "qP1n", "qP1n", false, ""},
        {"e sets only achievement 2", "qce", "qce", false, "qc2n"},
        {"C sets neither", "qcC", "qcC", false, "qc0n"},
        {"7 sets both", "qc7", "qc7", false, "qc3n"},
    };
    for (const typed_code& k : cases) {
        SCOPED_TRACE(k.what);
        pty_session s(session(terminal_kind::plain));
        ASSERT_TRUE(s.expect(test::login_prompt()));
        ASSERT_TRUE(s.type_line(k.typed + " 0"));
        test::frame typed = test::login_prompt() + test::frame{{k.shown + " 0", 7}};
        ASSERT_TRUE(s.expect(typed));
        s.tap('\r');
        if (k.error_0x02) typed.push_back(error_0x02_line);
        if (k.saved.empty()) {
            EXPECT_TRUE(exited_with(s, s.wait_exit(), 1));
            EXPECT_TRUE(s.expect(typed + test::frame{error_0x01_line, test::code_help_line()}));
            continue;
        }
        ASSERT_TRUE(s.expect(test::main_menu(progress_in(k.saved))));
        EXPECT_EQ(s.printed().find(error_0x02_line.text) != std::string::npos, k.error_0x02);
        s.tap('0');
        EXPECT_TRUE(s.wait_until([&] { return typed_code_saved(s) == k.saved; }, k.saved));
    }
}

// A byte that is no UTF-8 (0x9b, a C1 control to some terminals) is shown as
// U+FFFD and never sent raw; Ctrl+U rubs out exactly what was shown, and the
// code typed after it logs in.
TEST(TypedCode, BrokenBytesShownAsReplacementAndErased) {
    pty_session s(session(terminal_kind::plain));
    ASSERT_TRUE(s.expect(test::login_prompt()));
    // 0x9b alone, U+009B, and the first two bytes of 你 before "a", in one
    // write: a character's bytes come together.
    ASSERT_TRUE(s.paste_line("\2332J\302\2331\344\275ab"));
    ASSERT_TRUE(s.expect(test::login_prompt() + test::frame{{"�2J�1�ab", 7}}));
    s.ctrl('u');
    ASSERT_TRUE(s.expect(test::login_prompt()));
    ASSERT_TRUE(s.type_line("Kb0n 0\r"));
    ASSERT_TRUE(s.expect(test::main_menu(2)));
    for (std::string raw : {"\2332J", "\302\2331", "\344\275a"})
        EXPECT_EQ(s.output().find(raw), std::string::npos) << "sent raw: " << escaped(raw);
    s.tap('0');
    EXPECT_TRUE(s.wait_until([&] { return typed_code_saved(s) == "Kb0n"; }, "Kb0n saved"));
}

// A glyph typed in a terminal whose locale is GBK or GB18030, its bytes in
// that codeset, and how it shows.
struct typed_glyph {
    const char* codeset;
    std::string bytes;
    std::string shown;
};

void PrintTo(const typed_glyph& g, std::ostream* os) {
    *os << g.codeset << " " << g.shown;
}

class TypedInCodeset : public ::testing::TestWithParam<typed_glyph> {};

// Chinese typed at the save-code prompt of a GBK or GB18030 terminal echoes
// as the glyphs typed, one Backspace erases one glyph, and the code typed
// after them logs in.
TEST_P(TypedInCodeset, ChineseEchoedAndErasedWhole) {
    spawn_options o = session(terminal_kind::plain);
    o.codeset = GetParam().codeset;
    pty_session s(o);
    ASSERT_TRUE(s.expect(test::login_prompt()));
    // 你 and the glyph, in one write as a terminal sends what is typed at once.
    ASSERT_TRUE(s.paste_line("\xc4\xe3" + GetParam().bytes));
    ASSERT_TRUE(s.expect(test::login_prompt() + test::frame{{"你" + GetParam().shown, 7}}));
    s.tap('\x7f');
    ASSERT_TRUE(s.expect(test::login_prompt() + test::frame{{"你", 7}}));
    s.tap('\x7f');
    ASSERT_TRUE(s.expect(test::login_prompt()));
    ASSERT_TRUE(s.type_line("Kb0n 0\r"));
    EXPECT_TRUE(s.expect(test::main_menu(2)));
}

INSTANTIATE_TEST_SUITE_P(Codesets, TypedInCodeset,
                         ::testing::Values(typed_glyph{"GBK", "\xba\xc3", "好"},
                                           typed_glyph{"GB18030", "\x95\x32\x82\x36", "𠀀"}),
                         [](const ::testing::TestParamInfo<typed_glyph>& param_info) {
                             return std::string(param_info.param.codeset);
                         });

}  // namespace
}  // namespace mzq::e2e
