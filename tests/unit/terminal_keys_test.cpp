// What the terminal reads besides keys: answers to its queries, the strings
// and reports it sends on its own, and Ctrl+C anywhere in what arrived.
#include <gtest/gtest.h>

#include <cstddef>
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

// Feeds bytes in chunks of chunk bytes, as read() may return them, and
// runs one pause: the keys down after it, as a string of their codes.
std::string keys_after_pause(const std::string& bytes, std::size_t chunk) {
    key_state ks;
    std::string buf;
    std::size_t at = 0;
    ks.begin_pause();
    while (!ks.step()) {
        if (ks.feed(buf, at >= bytes.size()) != key_state::fed::need_more) continue;
        if (at >= bytes.size()) return "no key";
        buf += bytes.substr(at, chunk);
        at += chunk;
    }
    std::string down;
    for (int vk = 1; vk < 256; ++vk) {
        if (ks.down(vk)) down += static_cast<char>(vk);
    }
    return down;
}

// Strings and reports that a terminal sends on its own are no keys, whatever
// bytes they hold: a window title (OSC) whose "0" would save the game, DCS,
// APC, PM and SOS strings ended by BEL or ST, and X10 mouse reports (CSI M
// and three bytes). The key after each is the only one down, however read()
// splits the bytes.
TEST(TerminalStrings, AreSkippedWhole) {
    const std::string strings[] = {
        "\x1b]0;mzq 0 1 9\x07",
        "\x1b]2;title\x1b\\",
        "\x1b]52;c;MDEyMw==\x07",
        "\x1bP1$r0m\x1b\\",
        "\x1bP>|xterm(0)\x1b\\",
        "\x1b_Gi=1;OK\x1b\\",
        "\x1b^private 0\x1b\\",
        "\x1bXstart 0\x07",
        "\x1b]11;rgb:0000/0000/0000\x07",
        "\x1b]0;\x03\x05\x1a\x07",  // control bytes inside: not Ctrl+C, Ctrl+E, Ctrl+Z
        "\x1b[M !!",
        "\x1b[M0DW",  // a click whose bytes read "0", "D", "W"
        "\x1b[M\xff\xff\xff",
    };
    for (const std::string& s : strings) {
        for (std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{4096}}) {
            SCOPED_TRACE(::testing::PrintToString(s) + " in chunks of " + std::to_string(chunk));
            EXPECT_EQ(keys_after_pause(s + "9", chunk), "9");
            EXPECT_EQ(keys_after_pause(s + s + "\x1b[A", chunk), "W");
            EXPECT_FALSE(holds_interrupt(s));
        }
    }
}

// An ESC inside a string that starts anything but ST ends the string, and
// what it starts is read; a string still open when no more will come (its
// end lost, or later than the wait for it) is dropped whole: none of its
// bytes is a key.
TEST(TerminalStrings, EndedByAnotherSequenceOrDroppedWhole) {
    EXPECT_EQ(keys_after_pause("\x1b]0;cut short\x1b[A", 4096), "W");
    EXPECT_EQ(keys_after_pause("\x1bP0\x1bOB", 1), "S");
    for (std::string cut : {"\x1b]", "\x1b]9", "\x1bP1$r", "\x1b]11;rgb:1010/0909/0000\x1b",
                            "\x1b_G1", "\x1b^0", "\x1bX1"}) {
        for (std::size_t chunk : {std::size_t{1}, std::size_t{3}, std::size_t{4096}}) {
            SCOPED_TRACE(::testing::PrintToString(cut) + " in chunks of " + std::to_string(chunk));
            EXPECT_EQ(keys_after_pause(cut, chunk), "no key");
        }
        key_event ev;
        EXPECT_EQ(decode_key(cut, false, ev), 0u) << "more may come";
        EXPECT_EQ(decode_key(cut, true, ev), cut.size()) << "dropped whole";
        EXPECT_TRUE(ev.reply);
    }
}

// A string whose end has not come is under way: its rest may come in a
// later read. Anything else at the front is not.
TEST(TerminalStrings, UnderWay) {
    const struct {
        std::string bytes;
        bool under_way;
    } cases[] = {
        {"\x1b]11;rgb:1010/0909/0000", true},
        {"\x1b]", true},
        {"\x1bP1$r\x1b", true},  // its ST may be coming
        {"\x1b]0;t\x07", false},
        {"\x1b]0;t\x1b\\", false},
        {"\x1b]0;t\x1b[A", false},  // ended by the arrow after it
        {"\x1b", false},
        {"\x1b[1;5", false},
        {"1\x1b]0;t", false},  // a key first
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(string_under_way(c.bytes), c.under_way) << ::testing::PrintToString(c.bytes);
}

}  // namespace
}  // namespace mzq
