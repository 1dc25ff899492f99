// Level 3's door code, the one line read inside a level, fed hostile text
// through the real binary. Only a number that is one of the right codes opens
// the door; everything else is the wrong-code ending, and the end of input
// there ends the run with status 0.
#include "fault_test.h"
#include "support/routes.h"

namespace mzq::faults {
namespace {

using DoorCode = fault_test;

// Logs in with level 3 cleared, sets the easy difficulty in the control
// console, opens level 3 and walks to the stone, which asks for the code: the
// good sweet (a key dismisses its story), then round the bad sweet to (10, 1).
std::string to_the_stone() {
    return code_for(3) + " 0\n" + "\x05" + "1b" + "16" + routes::level3::easy_to_stone;
}

const char* const asks = "请输入密码";
const char* const right = "你输完密码,石头上突然出现一条裂痕";
const char* const wrong = "密码错误!密码错误!";

// Each typed line opens the door or not; the ending waits for a key, and the
// game then goes on to the menu and the achievements. A number that a
// narrower type would wrap round to 137 (2^32 + 137) is wrong.
TEST_F(DoorCode, HostileCodes) {
    const struct {
        std::string typed;
        const char* ending;
    } cases[] = {
        {"137\n", right},
        {"  +0713 and the rest of the line\n", right},
        {"\n\n 317\xff\xfe\n", right},
        {"4294967433\n", wrong},
        {"-4294967159\n", wrong},
        {"99999999999999999999999999999999\n", wrong},
        {std::string(1 << 20, '7') + "\n", wrong},
        {"1 3 7\n", wrong},
        {"\x01\x02\x1b[A137\n", wrong},
        {"\xe4\xb8\x80\xff\xfe\n", wrong},
        {std::string(1, '\0') + "137\n", wrong},
        {"-\n", wrong},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.typed.substr(0, 20)));
        outcome o = play(to_the_stone() + c.typed + "x9");
        EXPECT_TRUE(o.exited_with(0)) << account(o);
        EXPECT_NE(o.out.find(asks), std::string::npos) << account(o);
        EXPECT_NE(o.out.find(c.ending), std::string::npos) << account(o);
        EXPECT_NE(o.out.find("成就列表(2)"), std::string::npos) << account(o);
    }
}

// The end of input at the door code, with or without blank lines or half a
// line before it, ends the run at once with status 0.
TEST_F(DoorCode, EndOfInputAtTheCode) {
    for (std::string typed : {"", "\n\n  \n", "  ", "\x1b["}) {
        SCOPED_TRACE(testing::PrintToString(typed));
        outcome o = play(to_the_stone() + typed);
        EXPECT_TRUE(o.exited_with(0)) << account(o);
        EXPECT_NE(o.out.find(asks), std::string::npos) << account(o);
        EXPECT_EQ(o.out.find(right), std::string::npos);
        if (typed == "\x1b[") {
            EXPECT_NE(o.out.find(wrong), std::string::npos) << "half a key sequence is no number";
        } else {
            EXPECT_EQ(o.out.find(wrong), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace mzq::faults
