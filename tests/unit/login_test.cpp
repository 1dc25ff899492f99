// The start-up dialogue: the save code, its errors and the network question.
#include "save/login.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fixture.h"
#include "frame_check.h"
#include "save/save_code.h"
#include "screen_check.h"
#include "shell/state.h"
#include "support/game_screens.h"

namespace mzq::test {
namespace {

using Login = game_test;

const char* const title = "离线登录";
const char* const prompt = "请输入读档码(./file/userdata.txt)";
const char* const question = "是否允许该程序访问您的网络?(0/1)";
const char* const error02 = "读入数据错误,代码0x02";
const char* const error01 = "读入存档码错误,代码:0x01";
const char* const error11 = "读入数据错误,代码:0x11";

// The frame the dialogue showed while it waited for the code: the title in
// grey, the prompt in bright green, the typing in white.
TEST_F(Login, AsksForTheCodeInItsColours) {
    script("Zc1n\n0\n");
    ASSERT_EQ(read(con()), 0);
    ASSERT_FALSE(con().frames().empty());
    const screen* asking = &con().frames().front();
    EXPECT_EQ(asking->text(), std::string(title) + "\n" + prompt);
    EXPECT_EQ(text_color(*asking, title), 8);
    EXPECT_EQ(text_color(*asking, prompt), 10);
    EXPECT_EQ(asking->color(), 7);

    const screen* network = con().last_frame_with(question);
    ASSERT_NE(network, nullptr);
    EXPECT_EQ(network->text(), std::string(title) + "\n" + prompt + "\nZc1n\n" + question);
    EXPECT_EQ(text_color(*network, "Zc1n"), 7);
    EXPECT_EQ(text_color(*network, question), 10);
    EXPECT_EQ(network->color(), 7);
}

// A note set for the prompt stands under it in grey, and the typing and the
// question follow below it in their own colours; the next run without one
// asks as specified.
TEST_F(Login, PromptNoteStandsUnderThePrompt) {
    const std::string note = "新游戏请输入K00n,存档文件在/somewhere/file/userdata.txt";
    set_prompt_note(note);
    script("K00n\n0\n");
    const int result = read(con());
    set_prompt_note("");
    ASSERT_EQ(result, 0);
    const screen* network = con().last_frame_with(question);
    ASSERT_NE(network, nullptr);
    EXPECT_TRUE(shows(*network, login_prompt() + frame{{note, 8}, {"K00n", 7}, {question, 10}}));

    reset_state();
    script("K00n\n0\n");
    ASSERT_EQ(read(con()), 0);
    EXPECT_TRUE(shows(con().frames().front(), login_prompt()));
}

// A good code restores coins, progress and flags, and the dialogue ends by
// clearing the screen, with no wait.
TEST_F(Login, GoodCodeRestoresTheState) {
    script("Zc1n 0\n");
    ASSERT_EQ(read(con()), 0);
    EXPECT_EQ(coin, 20);
    EXPECT_EQ(cs[1], 3);
    EXPECT_EQ(ac[0], 1);
    EXPECT_EQ(ac[1], 0);
    EXPECT_EQ(content, "");
    EXPECT_EQ(con().current().text(), "");
    EXPECT_EQ(con().now_ms(), 0);
}

struct dialogue_case {
    const char* name;
    std::string input;
    int result;
    std::vector<const char*> errors;  // in the order shown
    bool asked;                       // the network question was shown
    bool cleared;                     // the dialogue ended with a clear
};

// Each error shows its bright red line and waits a second; 0x02 goes on, 0x01
// gives up with 1 before the question, 0x11 gives up with -1; giving up
// leaves the screen as it is.
TEST_F(Login, ErrorsAndResults) {
    const dialogue_case cases[] = {
        {"code and answer on one line", "0an 0\n", 0, {error02}, true, true},
        {"bad achievement", "Zcgn 0\n", 0, {error02}, true, true},
        {"bad progress", "ZP1n 0\n", 1, {error01}, false, false},
        {"both bad", "ZPgn 0\n", 1, {error02, error01}, false, false},
        {"two chars", "Zc 0\n", 0, {error02}, true, true},
        {"one char", "Z 0\n", 1, {error02, error01}, false, false},
        {"answer 2", "Zc1n 2\n", -1, {error11}, true, false},
        {"answer -1", "Zc1n -1\n", -1, {error11}, true, false},
        {"answer huge", "Zc1n 99999999999999999999\n", -1, {error11}, true, false},
        {"answer letters", "Zc1n abc\n", 0, {}, true, true},
        {"answer 00", "Zc1n 00\n", 0, {}, true, true},
        {"long word", "Zc1nXYZ 0\n", 0, {}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset_state();
        script(c.input);
        EXPECT_EQ(read(con()), c.result);
        const screen& last = con().frames().back();
        int previous_row = -1;
        for (const char* error : c.errors) {
            EXPECT_EQ(text_color(last, error), 12) << error;
            int row = 0, col = 0;
            ASSERT_TRUE(last.find(error, row, col));
            EXPECT_GT(row, previous_row) << "errors in order";
            previous_row = row;
        }
        for (const char* error : {error01, error02, error11}) {
            if (std::find(c.errors.begin(), c.errors.end(), error) == c.errors.end()) {
                EXPECT_FALSE(last.contains(error)) << error;
            }
        }
        EXPECT_EQ(con().now_ms(), 1000 * static_cast<long long>(c.errors.size()));
        EXPECT_EQ(last.contains(question), c.asked);
        EXPECT_EQ(con().current().text().empty(), c.cleared);
        EXPECT_EQ(con().current().color(), 7);
    }
}

// A short code reads its missing third position as no achievement and takes
// the progress from the second character.
TEST_F(Login, TwoCharacterCodeKeepsItsProgress) {
    ac[0] = ac[1] = 1;
    script("Zd 0\n");
    ASSERT_EQ(read(con()), 0);
    EXPECT_EQ(cs[1], 4);
    EXPECT_EQ(ac[0], 0);
    EXPECT_EQ(ac[1], 0);
    EXPECT_EQ(coin, 20);
}

// The code and the answer share one line; what else is on the answer's line
// is dropped, and the next read takes the following line.
TEST_F(Login, CodeAndAnswerOnOneLine) {
    script("0an 0 rest of line\nnext\n");
    ASSERT_EQ(read(con()), 0);
    EXPECT_EQ(cs[1], 1);
    EXPECT_EQ(con().read_word(), "next");
}

// An answer of letters counts as 0 and is dropped with its line.
TEST_F(Login, LettersAsTheAnswerCountAsNo) {
    script("Zc1n\nyes please\nnext\n");
    ASSERT_EQ(read(con()), 0);
    EXPECT_EQ(content, "");
    EXPECT_EQ(con().transcript().find("正在获取游戏动态"), std::string::npos) << "no fetch";
    EXPECT_EQ(con().read_word(), "next");
}

// The network question waits for its answer on a later line when the code's
// line holds nothing more.
TEST_F(Login, AnswerOnTheNextLine) {
    script("Zc1n\n\n2\n");
    EXPECT_EQ(read(con()), -1);
}

}  // namespace
}  // namespace mzq::test
