// Keyboard input records of the Windows console as game key events. The
// record is given as plain numbers, so that the translation is the same pure
// function on every platform and is tested everywhere.
#pragma once

#include "platform/input/keys.h"

namespace mzq {

// The fields of a KEY_EVENT_RECORD that the game looks at.
struct console_key_record {
    bool key_down = false;
    unsigned virtual_key = 0;         // wVirtualKeyCode
    unsigned long control_state = 0;  // dwControlKeyState
};

// Digits 0x30-0x39 and letters 0x41-0x5A keep their codes, the arrow keys
// count as W, A, S and D, Ctrl, Shift and Alt are the modifier keys, and any
// other key is 0 (it ends a pause but no poll tests it). A key-down record is
// a press, a key-up record a release; ctrl is set when either Ctrl key is held.
key_event key_of_record(const console_key_record& rec);

// The Windows virtual-key code of the arrow key that counts as the game key
// vk (up for W, left for A, down for S, right for D); 0 for any other key.
unsigned arrow_for_key(int vk);

// A poll of the game key vk on the Windows keyboard, where is_down asks the
// keyboard about one Windows virtual-key code: down when the key itself is
// down or, for W, A, S and D, the arrow key that counts as it.
template <class IsDown>
bool poll_key(int vk, IsDown is_down) {
    unsigned arrow = arrow_for_key(vk);
    return is_down(static_cast<unsigned>(vk)) || (arrow != 0 && is_down(arrow));
}

}  // namespace mzq
