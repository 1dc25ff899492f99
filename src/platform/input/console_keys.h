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

}  // namespace mzq
