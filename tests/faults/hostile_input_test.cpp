// Hostile input through the real binary: huge, broken and binary save codes
// and answers, random key streams, and notice files that are huge, binary or
// not files at all. The game may refuse them, but it never crashes, hangs or
// ends with anything but its documented statuses.
#include <random>

#include "fault_test.h"

namespace mzq::faults {
namespace {

using HostileInput = fault_test;

const char* const error02 = "读入数据错误,代码0x02";
const char* const error01 = "读入存档码错误,代码:0x01";

std::string random_bytes(std::size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string out(n, '\0');
    for (char& ch : out) ch = static_cast<char>(gen() & 0xff);
    return out;
}

// A megabyte-long save code is read by its first four characters: the game
// goes on, and a save writes exactly the four-character code.
TEST_F(HostileInput, MegabyteSaveCode) {
    const std::string code = code_for(1);
    outcome o = play(code + std::string(1 << 20, 'x') + " 0\n0");
    EXPECT_TRUE(o.exited_with(0)) << account(o);
    EXPECT_NE(o.out.find(saved_text), std::string::npos) << account(o);
    EXPECT_EQ(read_file(dir() / "file" / "userdata.txt"), code);

    std::string repeated;
    while (repeated.size() < (1 << 20)) repeated += code;
    o = play(repeated);  // one megabyte word, no line end, then the end of input
    EXPECT_TRUE(o.exited_with(0)) << account(o);
    EXPECT_NE(o.out.find(network_prompt), std::string::npos) << account(o);

    o = play(std::string(1 << 20, ' '));  // a megabyte of blanks and no word
    EXPECT_TRUE(o.exited_with(0)) << account(o);
}

// Control bytes, NUL, DEL, CR and invalid UTF-8 in the code and the answer
// are plain bytes that are in no alphabet: errors 0x02 and 0x01 as for any
// other wrong character, a non-number answer counts as 0.
TEST_F(HostileInput, BrokenBytesInCodeAndAnswer) {
    const std::string ok = code_for(1);
    const std::string coin_and_progress = ok.substr(0, 2);
    const struct {
        std::string input;
        int status;
        const char* shown;
    } cases[] = {
        {coin_and_progress + "\x01n 0\n", 0, error02},
        {coin_and_progress + std::string(1, '\0') + "n 0\n", 0, error02},
        {coin_and_progress + "\x7fn 0\n", 0, error02},
        {coin_and_progress + "\xff\xfe 0\n", 0, error02},
        {coin_and_progress + "\xe8\xb0\xa3 0\n", 0, error02},
        {"K\x1b[A\n", 1, error01},
        {"K\xe8\xb0\xa3n 0\n", 1, error01},
        {"\xff\xfe\xfd\xfc 0\n", 1, error01},
        {"K" + std::string(1, '\0') + "0n 0\n", 1, error01},
        {ok + " \x01\x02\x1b[A\n", 0, menu_text},
        {ok + " \xff\xfe\n", 0, menu_text},
        {ok + " " + std::string(1, '\0') + "1\n", 0, menu_text},
        {ok + "\r\n0\r\n", 0, menu_text},
        {ok + " 0" + std::string(100000, '\x01') + "\n", 0, menu_text},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.input.substr(0, 12)));
        outcome o = play(c.input);
        EXPECT_TRUE(o.exited_with(c.status)) << account(o);
        EXPECT_NE(o.out.find(c.shown), std::string::npos) << account(o);
        if (c.status == 0) {
            EXPECT_NE(o.out.find(menu_text), std::string::npos) << account(o);
        }
    }
}

// Random key streams (Ctrl+C left out) wander through every screen the
// progress opens; the run always ends at the end of input with status 0.
TEST_F(HostileInput, RandomKeyStreams) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        std::string keys = random_bytes(20000, seed);
        for (char& ch : keys) {
            if (ch == '\x03') ch = 'x';
        }
        const int progress = static_cast<int>(seed % 6);
        SCOPED_TRACE("seed " + std::to_string(seed));
        outcome o = play(code_for(progress) + " 0\n" + keys);
        EXPECT_TRUE(o.exited_with(0)) << account(o);
        EXPECT_NE(o.out.find(menu_text), std::string::npos);
    }
}

// An escape sequence that never ends its parameters (16 MB of them) is one
// key that no poll tests, taken in time linear in its length: the key after
// it still opens the achievements well within the hang guard.
TEST_F(HostileInput, RunawayEscapeSequence) {
    std::string params;
    while (params.size() < (16u << 20)) params += "1;";
    outcome o = play(code_for(1) + " 0\n\x1b[" + params + "u9");
    EXPECT_TRUE(o.exited_with(0)) << account(o);
    EXPECT_NE(o.out.find("成就列表(2)"), std::string::npos) << account(o);
}

// Strings and reports a terminal sends on its own are no keys: a window title
// whose "0" would save the game, the other control strings, and X10 mouse
// reports whose bytes read as keys. On the menu none of them saves or opens
// anything, and the key after them does what it does.
TEST_F(HostileInput, TerminalStringsAreNoKeys) {
    const std::string strings[] = {
        "\x1b]0;0\x07",    "\x1b]2;save 0 9\x1b\\", "\x1bP0$r0\x1b\\",
        "\x1b_G0;0\x1b\\", "\x1b^0\x1b\\",          "\x1bX0\x07",
        "\x1b[M0 0",       "\x1b]0;\x05\x1a\x07",
    };
    for (const std::string& s : strings) {
        SCOPED_TRACE(::testing::PrintToString(s));
        fs::remove_all(dir() / "file");
        outcome o = play(code_for(1) + " 0\n" + s + s + "9");
        EXPECT_TRUE(o.exited_with(0)) << account(o);
        EXPECT_EQ(o.out.find(saved_text), std::string::npos) << account(o);
        EXPECT_FALSE(fs::exists(dir() / "file" / "userdata.txt"));
        EXPECT_EQ(o.out.find("控制台(第1页)"), std::string::npos) << account(o);
        EXPECT_NE(o.out.find("成就列表(2)"), std::string::npos) << account(o);
        // The achievements close with this line; the notice board would too.
        EXPECT_EQ(count_of(o.out, "按任意键返回首页"), 1u) << account(o);
    }
}

// The notice board shows whatever the notice file holds and returns to the
// menu on a key: a megabyte of notice text with markup, random bytes, line
// ends only, an empty file, and a folder in its place.
TEST_F(HostileInput, NoticeFiles) {
    const std::string shipped = read_file(fs::path(MZQ_ASSETS_DIR) / "strings" / "notice1.mzq");
    ASSERT_FALSE(shipped.empty());
    std::string megabyte;
    while (megabyte.size() < (1 << 20)) megabyte += shipped;
    const struct {
        const char* name;
        std::string bytes;  // "/" makes the notice a folder
    } cases[] = {
        {"megabyte", megabyte},
        {"random bytes", random_bytes(1 << 18, 7)},
        {"line ends", std::string(5000, '\r') + std::string(5000, '\n')},
        {"empty", ""},
        {"folder", "/"},
    };
    const fs::path notice = dir() / "strings" / "notice1.mzq";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir() / "strings");
        fs::create_directories(dir() / "strings");
        if (c.bytes == "/") {
            fs::create_directories(notice);
        } else {
            write_file(notice, c.bytes);
        }
        // Board, a key back to the menu, then the achievements from the menu.
        outcome o = play(code_for(1) +
                         " 0\n\x1a"
                         "x9");
        EXPECT_TRUE(o.exited_with(0)) << account(o);
        EXPECT_NE(o.out.find("按任意键返回首页"), std::string::npos);
        EXPECT_NE(o.out.find("成就列表(2)"), std::string::npos) << account(o);
    }
}

}  // namespace
}  // namespace mzq::faults
