// What the terminal reads besides keys: answers to its queries, and Ctrl+C
// anywhere in what arrived.
#include <gtest/gtest.h>

#include <string>

#include "platform/input/keys.h"
#include "platform/scripted/scripted.h"

namespace mzq {
namespace {

struct answers_case {
    std::string bytes;
    bool drop_keys;
    bool kitty;
    int flags;
    bool da1;
    std::string left;
};

// The kitty answer counts only before DA1's; keys typed meanwhile stay in
// place unless dropped; an unfinished sequence waits for more.
TEST(QueryAnswers, Table) {
    const answers_case cases[] = {
        {"\x1b[?0u\x1b[?62;22c", false, true, 0, true, ""},
        {"\x1b[?11u\x1b[?1;2c", false, true, 11, true, ""},
        {"\x1b[?1;2c", false, false, 0, true, ""},
        {"d\x1b[?1;2cw", false, false, 0, true, "dw"},
        {"d\x1b[?5u\x1b[A\x1b[?1;2c\x1b[?3u", false, true, 5, true, "d\x1b[A\x1b[?3u"},
        {"d\x1b[119;1:3u\x1b[?1;2cw", true, false, 0, true, "w"},
        {"\x1b[?0u\x1b[?1;", false, true, 0, false, "\x1b[?1;"},
        {"\x1b\x1b[?0u", false, true, 0, false, "\x1b"},
        {"", false, false, 0, false, ""},
    };
    for (const auto& c : cases) {
        std::string bytes = c.bytes;
        query_answers got;
        take_answers(bytes, got, c.drop_keys);
        EXPECT_EQ(got.kitty, c.kitty) << c.bytes;
        EXPECT_EQ(got.flags, c.flags) << c.bytes;
        EXPECT_EQ(got.da1, c.da1) << c.bytes;
        EXPECT_EQ(bytes, c.left) << c.bytes;
    }
}

// Answers that come late are no keys: they neither end a pause nor hide the
// key behind them.
TEST(QueryAnswers, LateAnswersAreNotKeys) {
    key_state ks;
    std::string bytes = "\x1b[?1;2c\x1b[?0u";
    ks.begin_pause();
    EXPECT_EQ(ks.feed(bytes, true), key_state::fed::need_more);
    EXPECT_FALSE(ks.step());
    EXPECT_EQ(bytes, "");
    bytes = "\x1b[?2026;0$y" + press('D');
    ASSERT_EQ(ks.feed(bytes, true), key_state::fed::progress);
    ASSERT_TRUE(ks.step());
    EXPECT_TRUE(ks.down('D'));
}

// Ctrl+C is found behind taps and events that a pause would take one by one,
// but not in a sequence that is still arriving.
TEST(HoldsInterrupt, FindsCtrlCAnywhere) {
    EXPECT_TRUE(holds_interrupt("\x03"));
    EXPECT_TRUE(holds_interrupt("dd\x1b[A\x03"));
    EXPECT_TRUE(holds_interrupt(press('D') + press('W') + "\x1b[99;5u"));
    EXPECT_TRUE(holds_interrupt("\x1b\x03"));  // a lone ESC, then Ctrl+C
    EXPECT_FALSE(holds_interrupt("dd\x1b[A"));
    EXPECT_FALSE(holds_interrupt("\x1b[99;5"));
    EXPECT_FALSE(holds_interrupt("\x1b[99;1:3u"));  // releasing C alone
    EXPECT_FALSE(holds_interrupt(""));
}

}  // namespace
}  // namespace mzq
