// Key decoding and the held-key rule; see keys.h.
#include "platform/input/keys.h"

#include <algorithm>

#include "platform/backend.h"

namespace mzq {
namespace {

constexpr char esc = 0x1b;

// Kitty keyboard protocol key numbers for the modifier keys.
int kitty_modifier_vk(long code) {
    switch (code) {
        case 57441:
        case 57447:
            return vk_shift;
        case 57442:
        case 57448:
            return vk_control;
        case 57443:
        case 57449:
            return vk_alt;
        default:
            return -1;
    }
}

// Maps a legacy printable byte or a kitty key number to a game key code.
int vk_of_char(long ch) {
    if (ch >= '0' && ch <= '9') return static_cast<int>(ch);
    if (ch >= 'a' && ch <= 'z') return static_cast<int>(ch - 'a' + 'A');
    if (ch >= 'A' && ch <= 'Z') return static_cast<int>(ch);
    return 0;
}

// Arrow keys count as W, A, S, D.
int vk_of_arrow(char final) {
    switch (final) {
        case 'A':
            return 'W';
        case 'B':
            return 'S';
        case 'C':
            return 'D';
        case 'D':
            return 'A';
        default:
            return 0;
    }
}

// Splits "a:b:c" of a CSI parameter field into numbers (missing ones are -1).
struct csi_params {
    long field[3][3] = {{-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}};
    bool ok = true;
};

csi_params parse_params(std::string_view p) {
    csi_params out;
    int f = 0, s = 0;
    long value = -1;
    for (char ch : p) {
        if (ch >= '0' && ch <= '9') {
            // Saturate: a runaway number is no key, and must not overflow.
            if (value > 10000000) {
                out.ok = false;
            } else {
                value = (value < 0 ? 0 : value) * 10 + (ch - '0');
            }
        } else if (ch == ':' || ch == ';') {
            if (f < 3 && s < 3) out.field[f][s] = value;
            value = -1;
            if (ch == ':') {
                ++s;
            } else {
                ++f;
                s = 0;
            }
        } else {
            out.ok = false;
        }
    }
    if (f < 3 && s < 3) out.field[f][s] = value;
    return out;
}

// Applies a kitty modifier/event field to ev (mods 1 + bits; event 1, 2, 3).
void apply_kitty_mods(const csi_params& p, key_event& ev) {
    long mods = p.field[1][0] < 1 ? 1 : p.field[1][0];
    long event = p.field[1][1] < 1 ? 1 : p.field[1][1];
    ev.ctrl = ((mods - 1) & 4) != 0;
    ev.kind = event == 3 ? key_event::release : key_event::press;
}

std::size_t decode_csi(std::string_view bytes, bool at_end, key_event& ev) {
    // bytes starts with ESC '['. Parameters are 0x30-0x3F, intermediates
    // 0x20-0x2F, then one final byte 0x40-0x7E.
    std::size_t i = 2;
    while (i < bytes.size() && bytes[i] >= 0x30 && bytes[i] <= 0x3f) ++i;
    std::size_t params_end = i;
    while (i < bytes.size() && bytes[i] >= 0x20 && bytes[i] <= 0x2f) ++i;
    if (i >= bytes.size()) {
        if (!at_end) return 0;
        ev = key_event{};  // a broken sequence is a key that no poll tests
        return bytes.size();
    }
    char final = bytes[i];
    std::size_t used = i + 1;
    if (final < 0x40 || final > 0x7e) {  // not a valid final byte: drop the prefix
        ev = key_event{};
        return i;
    }
    ev = key_event{};
    if (final == 'M' && params_end == 2 && i == 2) {
        // An X10 mouse report: CSI M and three bytes (button, column, row),
        // which may be any bytes at all. A click is no key.
        ev.reply = true;
        if (bytes.size() >= used + 3) return used + 3;
        return at_end ? bytes.size() : 0;
    }
    std::string_view raw = bytes.substr(2, params_end - 2);
    if (!raw.empty() && (raw[0] == '?' || raw[0] == '>' || raw[0] == '<' || raw[0] == '=')) {
        ev.reply = true;  // a reply to a query, not a key
        return used;
    }
    csi_params p = parse_params(raw);
    if (!p.ok || params_end != i) return used;
    if (final == 'u') {
        long code = p.field[0][0];
        apply_kitty_mods(p, ev);
        int mod_vk = kitty_modifier_vk(code);
        if (mod_vk > 0) {
            ev.vk = mod_vk;
            if (mod_vk == vk_control) ev.ctrl = ev.kind != key_event::release;
        } else {
            ev.vk = vk_of_char(code);
            if (code == 'c' && ev.ctrl && ev.kind == key_event::press) ev.interrupt = true;
        }
        return used;
    }
    if (final >= 'A' && final <= 'D') {
        ev.vk = vk_of_arrow(final);
        if (p.field[1][0] >= 1) {
            apply_kitty_mods(p, ev);
        }
        if (p.field[1][1] < 1) ev.kind = key_event::tap;
        return used;
    }
    if (p.field[1][1] >= 1) apply_kitty_mods(p, ev);  // other keys with events
    ev.vk = 0;
    return used;
}

// ESC ] (OSC), ESC P (DCS), ESC _ (APC), ESC ^ (PM) and ESC X (SOS) open a
// control string: a window title, a clipboard or colour answer and the like.
bool opens_string(char second) {
    return second == ']' || second == 'P' || second == '_' || second == '^' || second == 'X';
}

// A control string is never a key, whatever bytes it holds: it is skipped to
// its end, BEL or ST (ESC \). An ESC that starts anything else ends it too
// and begins the next event. Still unfinished when no more will come, it is
// dropped whole: a string whose end was lost or late must not turn into
// keys (its body may hold "1" or "0", which act on the menu).
std::size_t skip_string(std::string_view bytes, bool at_end, key_event& ev) {
    ev.reply = true;
    for (std::size_t i = 2; i < bytes.size(); ++i) {
        if (bytes[i] == '\a') return i + 1;
        if (bytes[i] != esc) continue;
        if (i + 1 == bytes.size()) break;  // ESC \ may be under way
        return bytes[i + 1] == '\\' ? i + 2 : i;
    }
    return at_end ? bytes.size() : 0;
}

std::size_t utf8_length(unsigned char lead) {
    if (lead >= 0xf0 && lead <= 0xf4) return 4;
    if (lead >= 0xe0) return lead <= 0xef ? 3 : 1;
    if (lead >= 0xc2) return 2;
    return 1;
}

}  // namespace

std::size_t decode_key(std::string_view bytes, bool at_end, key_event& ev) {
    if (bytes.empty()) return 0;
    ev = key_event{};
    auto b = static_cast<unsigned char>(bytes[0]);
    if (b == static_cast<unsigned char>(esc)) {
        if (bytes.size() == 1) return at_end ? 1 : 0;
        if (bytes[1] == '[') return decode_csi(bytes, at_end, ev);
        if (opens_string(bytes[1])) return skip_string(bytes, at_end, ev);
        if (bytes[1] == 'O') {  // SS3: application-mode arrows and F1-F4
            if (bytes.size() < 3) return at_end ? 2 : 0;
            ev.vk = vk_of_arrow(bytes[2]);
            return 3;
        }
        return 1;  // a lone ESC (Alt+key leaves the key to the next event)
    }
    if (b == 0x03) {
        ev.vk = 'C';
        ev.ctrl = true;
        ev.interrupt = true;
        return 1;
    }
    if (b >= 0x01 && b <= 0x1a) {
        ev.vk = 'A' + (b - 1);
        ev.ctrl = true;
        return 1;
    }
    if (b < 0x80) {
        ev.vk = vk_of_char(b);
        return 1;
    }
    std::size_t n = utf8_length(b);
    if (n > bytes.size()) return at_end ? bytes.size() : 0;
    for (std::size_t i = 1; i < n; ++i) {
        auto cont = static_cast<unsigned char>(bytes[i]);
        if ((cont & 0xc0) != 0x80) return i;  // invalid UTF-8: one key per broken run
    }
    return n;
}

bool string_under_way(std::string_view bytes) {
    key_event ev;
    return bytes.size() >= 2 && bytes[0] == esc && opens_string(bytes[1]) &&
           decode_key(bytes, false, ev) == 0;
}

bool holds_interrupt(std::string_view bytes) {
    key_event ev;
    while (std::size_t used = decode_key(bytes, false, ev)) {
        if (ev.interrupt) return true;
        bytes.remove_prefix(used);
    }
    return false;
}

namespace {

// The parameters and final byte of a "CSI ? ..." answer; false for anything else.
bool answer_of(std::string_view seq, std::string_view& params, char& final) {
    if (seq.size() < 4 || seq.compare(0, 3, "\x1b[?") != 0) return false;
    params = seq.substr(3, seq.size() - 4);
    final = seq.back();
    return true;
}

}  // namespace

void take_answers(std::string& bytes, query_answers& got, bool drop_keys) {
    std::size_t at = 0;
    key_event ev;
    while (std::size_t used = decode_key(std::string_view(bytes).substr(at), false, ev)) {
        std::string_view params;
        char final = 0;
        bool answer = answer_of(std::string_view(bytes).substr(at, used), params, final);
        if (answer && final == 'u') {
            got.kitty = true;
            got.flags = 0;
            for (char ch : params) {
                if (ch < '0' || ch > '9') break;
                got.flags = std::min(got.flags * 10 + (ch - '0'), 1 << 16);
            }
        } else if (answer && final == 'c') {
            got.da1 = true;
        }
        if (answer || drop_keys) {
            bytes.erase(at, used);
        } else {
            at += used;
        }
        if (got.da1) return;
    }
}

bool key_state::is_modifier(int vk) {
    return vk == vk_shift || vk == vk_control || vk == vk_alt;
}

void key_state::begin_pause() {
    held_ &= ~tapped_;
    tapped_.reset();
    ctrl_tap_ = false;
}

void key_state::apply(const key_event& ev) {
    int vk = ev.vk & 0xff;
    switch (ev.kind) {
        case key_event::release:
            if (vk) held_.reset(vk);
            break;
        case key_event::press:
            if (vk) held_.set(vk);
            if (ev.ctrl && vk != vk_control) ctrl_tap_ = true;
            break;
        case key_event::tap:
            if (vk && !held_.test(vk)) {
                held_.set(vk);
                tapped_.set(vk);
            }
            if (ev.ctrl) ctrl_tap_ = true;
            break;
    }
}

void drop_runaway_sequence(std::string& bytes) {
    constexpr std::size_t longest_sequence = 1024;
    if (bytes.size() <= longest_sequence || bytes[0] != esc) return;
    if (bytes[1] == '[') {
        bytes.erase(2);
    } else if (opens_string(bytes[1])) {
        bool esc_last = bytes.back() == esc;
        bytes.erase(2);
        if (esc_last) bytes += esc;
    }
}

key_state::fed key_state::feed(std::string& bytes, bool at_end) {
    bool progress = false;
    while (!bytes.empty()) {
        key_event ev;
        std::size_t used = decode_key(bytes, at_end, ev);
        if (used == 0) {
            drop_runaway_sequence(bytes);
            break;
        }
        if (ev.reply) {
            bytes.erase(0, used);
            continue;
        }
        if (ev.kind == key_event::tap && (progress || !queue_.empty())) break;
        bytes.erase(0, used);
        if (ev.interrupt) return fed::interrupt;
        queue_.push_back(ev);
        progress = true;
        if (ev.kind == key_event::tap) break;
    }
    return progress ? fed::progress : fed::need_more;
}

bool key_state::step() {
    while (!queue_.empty()) {
        key_event ev = queue_.front();
        queue_.pop_front();
        apply(ev);
        if (ev.kind == key_event::release) continue;
        if (ev.kind == key_event::press && is_modifier(ev.vk)) continue;
        // This press or tap ends the pause; presses right behind it join it.
        if (ev.kind == key_event::press) {
            while (!queue_.empty() && queue_.front().kind == key_event::press) {
                apply(queue_.front());
                queue_.pop_front();
            }
        }
        return true;
    }
    return false;
}

key_state::pause_end key_state::pause_over(std::string& buf,
                                           const std::function<bool(std::string&, bool)>& read) {
    begin_pause();
    bool drain = false;
    while (!step()) {
        fed got = feed(buf, drain);
        drain = false;
        if (got == fed::interrupt) return pause_end::interrupt;
        if (got == fed::progress) continue;
        if (read(buf, !buf.empty())) continue;
        if (buf.empty()) return pause_end::closed;
        drain = true;
    }
    return pause_end::key;
}

bool key_state::down(int vk) const {
    if (vk < 0 || vk > 255) return false;
    if (vk == vk_control && ctrl_tap_) return true;
    return held_.test(static_cast<std::size_t>(vk));
}

void key_state::clear() {
    queue_.clear();
    held_.reset();
    tapped_.reset();
    ctrl_tap_ = false;
}

}  // namespace mzq
