// The scripted console; see scripted.h.
#include "platform/scripted/scripted.h"

#include <algorithm>

#include "platform/screen/cell_text.h"
#include "platform/scripted/key_script.h"

namespace mzq {

namespace {
// Letters map to their lowercase code point and other bytes pass through unchanged, so 'D' gives
// 100 and '5' gives 53.
long kitty_code(char key) {
    if (key >= 'A' && key <= 'Z') return key - 'A' + 'a';
    return static_cast<unsigned char>(key);
}
}  // namespace

// For example, press('D', true) gives "\x1b[100;5u", where modifier 5 stands for Ctrl.
std::string press(char key, bool ctrl) {
    std::string out = "\x1b[" + std::to_string(kitty_code(key));
    if (ctrl) out += ";5";
    return out + "u";
}

std::string release(char key) {
    return "\x1b[" + std::to_string(kitty_code(key)) + ";1:3u";
}

// Every press comes before any release, so all keys are held at once: "DS" gives press D, press S,
// release D, release S.
std::string chord(std::string_view keys) {
    std::string out;
    for (char k : keys) out += press(k);
    for (char k : keys) out += release(k);
    return out;
}

std::string keys(std::string_view notation) {
    std::string out;
    for (const std::string& turn : key_turns(notation)) {
        // A one-key turn is a plain tap byte. A longer turn is uppercased to game codes before it
        // becomes a chord.
        if (turn.size() == 1) {
            out += turn;
            continue;
        }
        std::string held;
        for (char k : turn) held += static_cast<char>(k >= 'a' && k <= 'z' ? k - 'a' + 'A' : k);
        out += chord(held);
    }
    return out;
}

scripted_backend::scripted_backend(std::string script, int rows, int cols)
    : script_(std::move(script)),
      input_([this](std::string& buf) { return fill(buf); },
             [this](const std::string& line) { write(line + "\n"); }),
      screen_(rows, cols) {}

// Hands over all unread script at once. It returns false only when nothing has been fed since the
// last call, so feed() after the end adds more input.
bool scripted_backend::fill(std::string& buf) {
    if (script_pos_ >= script_.size()) return false;
    buf.append(script_, script_pos_, std::string::npos);
    script_pos_ = script_.size();
    return true;
}

void scripted_backend::snapshot() {
    if (!record_) return;
    // A screen identical to the last frame is not stored again.
    if (!frames_.empty() && frames_.back() == screen_) return;
    frames_.push_back(screen_);
}

// Searches newest first.
const screen* scripted_backend::last_frame_with(std::string_view text) const {
    for (auto it = frames_.rbegin(); it != frames_.rend(); ++it) {
        if (it->contains(text)) return &*it;
    }
    return nullptr;
}

void scripted_backend::write(std::string_view utf8) {
    screen_.write(utf8);
    transcript_ += utf8;
}

// The transcript takes the glyphs as text, as if they had been written.
void scripted_backend::write_cells(const cell* cells, std::size_t count) {
    screen_.write_cells(cells, count);
    struct text_only {
        std::string& out;
        void write(std::string_view utf8) { out += utf8; }
        void set_color(int) {}
    } transcript{transcript_};
    write_cells_as_text(transcript, cells, count);
}

void scripted_backend::pause() {
    snapshot();
    ++pauses_;
    input_.pause();
}

void scripted_backend::sleep_ms(long ms) {
    snapshot();
    sleeps_.push_back(ms);
    // Every duration is logged, but only a positive one moves the clock.
    if (ms > 0) clock_ += ms;
}

void scripted_backend::sleep_until(long long ms) {
    // Takes no snapshot. A deadline already passed logs 0, and the clock never runs backward.
    sleeps_.push_back(std::max(0LL, ms - clock_));
    clock_ = std::max(clock_, ms);
}

std::string scripted_backend::read_word() {
    snapshot();
    return input_.read_word();
}

std::optional<long long> scripted_backend::read_int() {
    snapshot();
    return input_.read_int();
}

void scripted_backend::message_box(std::string_view text, std::string_view caption) {
    // Waits like pause() but does not count in pauses_.
    boxes_.emplace_back(std::string(text), std::string(caption));
    snapshot();
    input_.pause();
}

}  // namespace mzq
