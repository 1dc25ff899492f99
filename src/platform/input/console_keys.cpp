// Windows console key records to key events; see console_keys.h.
#include "platform/input/console_keys.h"

#include "platform/backend.h"

namespace mzq {
namespace {

// Virtual-key codes and control-key-state bits of the Windows console.
constexpr unsigned vk_win_shift = 0x10, vk_win_control = 0x11, vk_win_menu = 0x12;
constexpr unsigned vk_win_left = 0x25, vk_win_up = 0x26, vk_win_right = 0x27, vk_win_down = 0x28;
constexpr unsigned long right_ctrl_pressed = 0x0004, left_ctrl_pressed = 0x0008;

int game_key(unsigned vk) {
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return static_cast<int>(vk);
    switch (vk) {
        case vk_win_shift:
            return vk_shift;
        case vk_win_control:
            return vk_control;
        case vk_win_menu:
            return vk_alt;
        case vk_win_up:
            return 'W';
        case vk_win_left:
            return 'A';
        case vk_win_down:
            return 'S';
        case vk_win_right:
            return 'D';
        default:
            return 0;
    }
}

}  // namespace

key_event key_of_record(const console_key_record& rec) {
    key_event ev;
    ev.kind = rec.key_down ? key_event::press : key_event::release;
    ev.vk = game_key(rec.virtual_key);
    ev.ctrl = (rec.control_state & (left_ctrl_pressed | right_ctrl_pressed)) != 0;
    // Ctrl+C reaches the input only when the console does not handle it.
    ev.interrupt = rec.key_down && ev.ctrl && ev.vk == 'C';
    return ev;
}

}  // namespace mzq
