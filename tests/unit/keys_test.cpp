// Key decoding and the held-key rule.
#include "platform/input/keys.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/backend.h"
#include "platform/scripted/scripted.h"

namespace mzq {
namespace {

struct decode_case {
    std::string bytes;
    key_event::kind_t kind;
    int vk;
    bool ctrl;
    std::size_t used;
};

// Every byte form of DESIGN's key table decodes to its game key.
TEST(DecodeKey, Table) {
    const decode_case cases[] = {
        {"0", key_event::tap, '0', false, 1},
        {"9", key_event::tap, '9', false, 1},
        {"d", key_event::tap, 'D', false, 1},
        {"D", key_event::tap, 'D', false, 1},
        {"\x05", key_event::tap, 'E', true, 1},
        {"\x1a", key_event::tap, 'Z', true, 1},
        {"\x1b[A", key_event::tap, 'W', false, 3},
        {"\x1b[B", key_event::tap, 'S', false, 3},
        {"\x1b[C", key_event::tap, 'D', false, 3},
        {"\x1b[D", key_event::tap, 'A', false, 3},
        {"\x1bOA", key_event::tap, 'W', false, 3},
        {"\x1b[100u", key_event::press, 'D', false, 6},
        {"\x1b[100;1:2u", key_event::press, 'D', false, 10},
        {"\x1b[100;1:3u", key_event::release, 'D', false, 10},
        {"\x1b[101;5u", key_event::press, 'E', true, 8},
        {"\x1b[119;65u", key_event::press, 'W', false, 9},
        {"\x1b[51u", key_event::press, '3', false, 5},
        {"\x1b[57402;129u", key_event::press, 0, false, 12},
        {"\x1b[57442;5u", key_event::press, vk_control, true, 10},
        {"\x1b[57442;1:3u", key_event::release, vk_control, false, 12},
        {"\x1b[1;1:3A", key_event::release, 'W', false, 8},
        {"\x1b[15~", key_event::tap, 0, false, 5},
        {"\x1b[?1u", key_event::tap, 0, false, 5},
        {"\x1b[?62;22c", key_event::tap, 0, false, 9},
        {" ", key_event::tap, 0, false, 1},
        {"\xe4\xbd\xa0", key_event::tap, 0, false, 3},
    };
    for (const auto& c : cases) {
        key_event ev;
        EXPECT_EQ(decode_key(c.bytes, false, ev), c.used) << c.bytes;
        EXPECT_EQ(ev.kind, c.kind) << c.bytes;
        EXPECT_EQ(ev.vk, c.vk) << c.bytes;
        EXPECT_EQ(ev.ctrl, c.ctrl) << c.bytes;
    }
}

// A parameter of many digits is no key and does not overflow (a fuzz finding).
TEST(DecodeKey, RunawayParameter) {
    std::string bytes = "\x1b[" + std::string(40, '2') + "u";
    key_event ev;
    EXPECT_EQ(decode_key(bytes, false, ev), bytes.size());
    EXPECT_EQ(ev.vk, 0);
}

// Ctrl+C, as a byte or as a kitty event, asks to end the game.
TEST(DecodeKey, CtrlCInterrupts) {
    for (std::string bytes : {std::string("\x03"), std::string("\x1b[99;5u")}) {
        key_event ev;
        decode_key(bytes, false, ev);
        EXPECT_TRUE(ev.interrupt) << bytes;
    }
}

// An unfinished sequence waits for more bytes unless the input has ended.
TEST(DecodeKey, TruncatedSequences) {
    key_event ev;
    for (std::string bytes : {"\x1b", "\x1b[", "\x1b[10", "\x1bO", "\xe4\xbd"}) {
        EXPECT_EQ(decode_key(bytes, false, ev), 0u) << bytes;
        EXPECT_EQ(decode_key(bytes, true, ev), bytes.size()) << bytes;
        EXPECT_EQ(ev.vk, 0) << bytes;
    }
}

// Feeds a script into a key_state and runs one pause.
bool pause_on(key_state& ks, std::string& script) {
    ks.begin_pause();
    for (;;) {
        if (ks.step()) return true;
        if (ks.feed(script, true) != key_state::fed::progress) return false;
    }
}

// A chord sent at once is held together for the whole turn; its releases
// apply at the next pause.
TEST(HeldKeys, ChordHeldUntilNextPause) {
    key_state ks;
    std::string script = chord("DS") + "w";
    ASSERT_TRUE(pause_on(ks, script));
    EXPECT_TRUE(ks.down('D'));
    EXPECT_TRUE(ks.down('S'));
    ASSERT_TRUE(pause_on(ks, script));
    EXPECT_FALSE(ks.down('D'));
    EXPECT_FALSE(ks.down('S'));
    EXPECT_TRUE(ks.down('W'));
}

// A tap is the only key down until the next pause; two taps are two pauses.
TEST(HeldKeys, TapsAreSeparateTurns) {
    key_state ks;
    std::string script = "01";
    ASSERT_TRUE(pause_on(ks, script));
    EXPECT_TRUE(ks.down('0'));
    EXPECT_FALSE(ks.down('1'));
    ASSERT_TRUE(pause_on(ks, script));
    EXPECT_FALSE(ks.down('0'));
    EXPECT_TRUE(ks.down('1'));
    EXPECT_FALSE(pause_on(ks, script));
}

// A key pressed and not released stays down across pauses; a released one
// does not count. Each pause here gets the bytes that arrived meanwhile.
TEST(HeldKeys, PressReleaseAcrossPauses) {
    key_state ks;
    std::string script = press('D');
    ASSERT_TRUE(pause_on(ks, script));
    EXPECT_TRUE(ks.down('D'));
    script = release('D') + press('A');
    ASSERT_TRUE(pause_on(ks, script));
    EXPECT_FALSE(ks.down('D'));
    EXPECT_TRUE(ks.down('A'));
    script = press('S');
    ASSERT_TRUE(pause_on(ks, script));
    EXPECT_TRUE(ks.down('A'));
    EXPECT_TRUE(ks.down('S'));
    script = release('S') + press('W');
    ASSERT_TRUE(pause_on(ks, script));
    EXPECT_TRUE(ks.down('A'));
    EXPECT_FALSE(ks.down('S'));
    EXPECT_TRUE(ks.down('W'));
}

// Presses queued right behind the one that ends a pause join it; a release
// between them splits them into two turns.
TEST(HeldKeys, PressesBehindJoinUntilARelease) {
    key_state ks;
    std::string script = press('A') + press('S') + release('S') + press('W');
    ASSERT_TRUE(pause_on(ks, script));
    EXPECT_TRUE(ks.down('A'));
    EXPECT_TRUE(ks.down('S'));
    EXPECT_FALSE(ks.down('W'));
    ASSERT_TRUE(pause_on(ks, script));
    EXPECT_TRUE(ks.down('A'));
    EXPECT_FALSE(ks.down('S'));
    EXPECT_TRUE(ks.down('W'));
}

// A modifier alone does not end a pause; the next key finds it held, and a
// Ctrl byte counts Ctrl as down for its turn only.
TEST(HeldKeys, ModifiersAndCtrlBytes) {
    key_state ks;
    std::string script =
        "\x1b[57442;5u" + press('E', true) + release('E') + "\x1b[57442;1:3u" + "\x05" + "e";
    ASSERT_TRUE(pause_on(ks, script));
    EXPECT_TRUE(ks.down(vk_control));
    EXPECT_TRUE(ks.down('E'));
    ASSERT_TRUE(pause_on(ks, script));  // releases applied, then the 0x05 tap
    EXPECT_TRUE(ks.down(vk_control));
    EXPECT_TRUE(ks.down('E'));
    ASSERT_TRUE(pause_on(ks, script));
    EXPECT_FALSE(ks.down(vk_control));
    EXPECT_TRUE(ks.down('E'));
}

// Keys that no poll tests end the pause and leave nothing down.
TEST(HeldKeys, OtherKeysEndPauseDownForNoPoll) {
    key_state ks;
    std::string script = "\x1b[15~";
    ASSERT_TRUE(pause_on(ks, script));
    for (int vk = 1; vk < 256; ++vk) EXPECT_FALSE(ks.down(vk)) << vk;
}

}  // namespace
}  // namespace mzq
