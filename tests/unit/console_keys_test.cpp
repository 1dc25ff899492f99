// Windows console key records as game key events, and the keyboard polls.
#include "platform/input/console_keys.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/backend.h"
#include "platform/input/keys.h"

namespace mzq {
namespace {

constexpr unsigned long left_ctrl = 0x0008, right_ctrl = 0x0004, shift_pressed = 0x0010;

struct record_case {
    console_key_record rec;
    key_event::kind_t kind;
    int vk;
    bool ctrl;
};

// Digits and letters keep their codes, arrows are W/A/S/D, the modifier keys
// are the game's modifiers, everything else is 0; either Ctrl key sets ctrl.
TEST(ConsoleKeys, RecordTable) {
    const record_case cases[] = {
        {{true, 0x30, 0}, key_event::press, '0', false},
        {{true, 0x39, 0}, key_event::press, '9', false},
        {{true, 0x41, 0}, key_event::press, 'A', false},
        {{true, 0x5a, shift_pressed}, key_event::press, 'Z', false},
        {{false, 0x44, 0}, key_event::release, 'D', false},
        {{true, 0x45, left_ctrl}, key_event::press, 'E', true},
        {{true, 0x5a, right_ctrl}, key_event::press, 'Z', true},
        {{true, 0x11, left_ctrl}, key_event::press, vk_control, true},
        {{false, 0x11, 0}, key_event::release, vk_control, false},
        {{true, 0x10, shift_pressed}, key_event::press, vk_shift, false},
        {{true, 0x12, 0}, key_event::press, vk_alt, false},
        {{true, 0x26, 0}, key_event::press, 'W', false},
        {{true, 0x28, 0}, key_event::press, 'S', false},
        {{true, 0x25, 0}, key_event::press, 'A', false},
        {{false, 0x27, 0}, key_event::release, 'D', false},
        {{true, 0x60, 0}, key_event::press, 0, false},  // keypad 0 is no digit key
        {{true, 0x0d, 0}, key_event::press, 0, false},  // Enter
        {{true, 0x70, 0}, key_event::press, 0, false},  // F1
        {{true, 0x2f, 0}, key_event::press, 0, false},  // just below the digits
        {{true, 0x3a, 0}, key_event::press, 0, false},  // just above them
        {{true, 0x40, 0}, key_event::press, 0, false},  // just below the letters
        {{true, 0x5b, 0}, key_event::press, 0, false},  // left Windows key
    };
    for (const auto& c : cases) {
        key_event ev = key_of_record(c.rec);
        EXPECT_EQ(ev.kind, c.kind) << c.rec.virtual_key;
        EXPECT_EQ(ev.vk, c.vk) << c.rec.virtual_key;
        EXPECT_EQ(ev.ctrl, c.ctrl) << c.rec.virtual_key;
        EXPECT_FALSE(ev.interrupt) << c.rec.virtual_key;
    }
}

// Ctrl+C that reaches the input ends the game; C alone or released does not.
TEST(ConsoleKeys, CtrlCInterrupts) {
    EXPECT_TRUE(key_of_record({true, 0x43, left_ctrl}).interrupt);
    EXPECT_FALSE(key_of_record({true, 0x43, 0}).interrupt);
    EXPECT_FALSE(key_of_record({false, 0x43, left_ctrl}).interrupt);
}

// Fed to the held-key rule as the console's pause does: Ctrl alone and key-up
// records let the pause go on, the next key down ends it.
TEST(ConsoleKeys, PauseEndsOnKeyDownNotModifierOrRelease) {
    key_state ks;
    ks.begin_pause();
    ks.push(key_of_record({true, 0x11, left_ctrl}));
    EXPECT_FALSE(ks.step());
    ks.push(key_of_record({true, 0x45, left_ctrl}));
    EXPECT_TRUE(ks.step());
    EXPECT_TRUE(ks.down(vk_control));
    EXPECT_TRUE(ks.down('E'));

    ks.begin_pause();
    ks.push(key_of_record({false, 0x45, left_ctrl}));
    ks.push(key_of_record({false, 0x11, 0}));
    EXPECT_FALSE(ks.step());
    ks.push(key_of_record({true, 0x26, 0}));
    EXPECT_TRUE(ks.step());
    EXPECT_FALSE(ks.down(vk_control));
    EXPECT_TRUE(ks.down('W'));
}

struct poll_case {
    std::set<unsigned> held;  // Windows virtual-key codes down on the keyboard
    int vk;                   // the game key polled
    bool down;
};

// A poll asks for the key itself and, for W/A/S/D, for its arrow key too; no
// other key answers for another, and an arrow never counts for the wrong one.
TEST(ConsoleKeys, PollCountsArrowsAsWasd) {
    const poll_case cases[] = {
        {{0x26}, 'W', true},         // up
        {{0x25}, 'A', true},         // left
        {{0x28}, 'S', true},         // down
        {{0x27}, 'D', true},         // right
        {{'W'}, 'W', true},          // the letter itself
        {{0x26}, 'S', false},        // up is not down
        {{0x25}, 'D', false},        // left is not right
        {{0x26, 0x27}, 'D', true},   // up and right held: a chord
        {{0x26, 0x27}, 'W', true},   // its other key
        {{0x26, 0x27}, 'A', false},  // and no third
        {{0x26}, 'E', false},        // only W/A/S/D have arrows
        {{0x25}, '1', false},        // nor do the digits
        {{0x11}, vk_control, true},  // the modifiers keep their codes
        {{}, 'W', false},            // nothing held
    };
    for (const auto& c : cases) {
        std::vector<unsigned> asked;
        bool down = poll_key(c.vk, [&](unsigned key) {
            asked.push_back(key);
            return c.held.count(key) != 0;
        });
        EXPECT_EQ(down, c.down) << "poll of " << c.vk;
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked.front(), static_cast<unsigned>(c.vk)) << "poll of " << c.vk;
    }
}

}  // namespace
}  // namespace mzq
