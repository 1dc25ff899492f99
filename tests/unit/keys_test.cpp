// Key decoding and the held-key rule.
#include "platform/input/keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// Feeds what has arrived into a key_state and runs one pause; false when the
// input runs out first.
bool pause_on(key_state& ks, std::string& arrived) {
    ks.begin_pause();
    for (;;) {
        if (ks.step()) return true;
        if (ks.feed(arrived, true) != key_state::fed::progress) return false;
    }
}

// The keys down as the polls see them: game key codes, "^" for Ctrl.
std::string keys_down(key_state& ks) {
    std::string down;
    for (int vk = 1; vk < 256; ++vk) {
        if (ks.down(vk)) down += vk == vk_control ? '^' : static_cast<char>(vk);
    }
    return down;
}

// One pause: the bytes that arrive before it, and the keys down after it;
// nullptr when the input runs out before any key ends it.
struct pause_step {
    std::string arrives;
    const char* down;
};

struct held_case {
    const char* rule;
    std::vector<pause_step> pauses;
};

// The held-key rule, pause by pause.
TEST(HeldKeys, Table) {
    const std::string ctrl_press = "\x1b[57442;5u", ctrl_release = "\x1b[57442;1:3u";
    const held_case cases[] = {
        {"a chord sent at once is held for the whole turn; its releases apply at the next pause",
         {{chord("DS") + "w", "DS"}, {"", "W"}}},
        {"a tap is the only key down until the next pause; two taps are two pauses",
         {{"01", "0"}, {"", "1"}, {"", nullptr}}},
        {"a key pressed and not released stays down across pauses; a released one does not",
         {{press('D'), "D"},
          {release('D') + press('A'), "A"},
          {press('S'), "AS"},
          {release('S') + press('W'), "AW"}}},
        {"presses queued right behind the one that ends a pause join it; a release splits them",
         {{press('A') + press('S') + release('S') + press('W'), "AS"}, {"", "AW"}}},
        {"a modifier alone ends no pause; a Ctrl byte counts Ctrl as down for its turn only",
         {{ctrl_press + press('E', true) + release('E') + ctrl_release + "\x05" + "e", "^E"},
          {"", "^E"},
          {"", "E"}}},
        {"keys that no poll tests end the pause and leave nothing down", {{"\x1b[15~", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        key_state ks;
        std::string arrived;
        for (std::size_t i = 0; i < c.pauses.size(); ++i) {
            const pause_step& step = c.pauses[i];
            arrived += step.arrives;
            const bool ended = pause_on(ks, arrived);
            EXPECT_EQ(ended, step.down != nullptr) << "pause " << i;
            if (ended && step.down) {
                EXPECT_EQ(keys_down(ks), step.down) << "pause " << i;
            }
        }
    }
}

}  // namespace
}  // namespace mzq
