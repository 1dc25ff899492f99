// Windows console key records to key events; see console_keys.h.
#include "platform/input/console_keys.h"

#include "platform/backend.h"

namespace mzq {
namespace {

// Virtual-key codes and control-key-state bits of the Windows console.
constexpr unsigned vk_win_shift = 0x10, vk_win_control = 0x11, vk_win_menu = 0x12;
constexpr unsigned long right_ctrl_pressed = 0x0004, left_ctrl_pressed = 0x0008;

// The arrow keys (VK_UP, VK_LEFT, VK_DOWN, VK_RIGHT) and the game keys they
// count as, in events and in polls alike.
struct arrow_key {
    unsigned arrow;
    int key;
};
constexpr arrow_key arrow_keys[] = {{0x26, 'W'}, {0x25, 'A'}, {0x28, 'S'}, {0x27, 'D'}};

int game_key(unsigned vk) {
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return static_cast<int>(vk);
    switch (vk) {
        case vk_win_shift:
            return vk_shift;
        case vk_win_control:
            return vk_control;
        case vk_win_menu:
            return vk_alt;
        default:
            for (const arrow_key& a : arrow_keys) {
                if (a.arrow == vk) return a.key;
            }
            return 0;
    }
}

}  // namespace

unsigned arrow_for_key(int vk) {
    for (const arrow_key& a : arrow_keys) {
        if (a.key == vk) return a.arrow;
    }
    return 0;
}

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
