// Windows console key records as game key events.
#include "platform/input/console_keys.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace mzq
