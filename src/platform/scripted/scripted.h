// The scripted console: the back end that tests, benchmarks and fuzz targets
// drive. Input is a script of bytes, as if piped to standard input: line reads
// take lines, every other byte or escape sequence is a key event, and kitty
// "CSI code;mods:event u" sequences give presses and releases, so a chord is
// "press D, press S, release D, release S". Time is a virtual clock that
// sleeps advance. Output goes into a screen model, and the screen is recorded
// as a frame whenever the game blocks (pause, sleep, line input).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/input/stream_input.h"
#include "platform/screen/screen.h"

namespace mzq {

// Script helpers: kitty-protocol press and release events for a key given as
// its game code ('A'-'Z', '0'-'9'), and a chord that presses keys together and
// releases them after the turn.
std::string press(char key, bool ctrl = false);
std::string release(char key);
std::string chord(std::string_view keys);
// The bytes of a script in the key-script notation (key_script.h): a tap is
// the key's byte, keys held together are a chord.
std::string keys(std::string_view notation);

class scripted_backend : public backend {
  public:
    explicit scripted_backend(std::string script = {}, int rows = 100, int cols = 120);

    void feed(std::string_view bytes) { script_ += bytes; }
    void record_frames(bool on) { record_ = on; }

    const screen& current() const { return screen_; }
    const std::vector<screen>& frames() const { return frames_; }
    // The last recorded frame that contains text; nullptr if there is none.
    const screen* last_frame_with(std::string_view text) const;
    const std::vector<std::pair<std::string, std::string>>& boxes() const { return boxes_; }
    // Every sleep_ms and sleep_until duration, in order.
    const std::vector<long long>& sleeps() const { return sleeps_; }
    long long pauses() const { return pauses_; }
    // Everything written, colour changes left out (for byte-exact checks).
    const std::string& transcript() const { return transcript_; }

    void write(std::string_view utf8) override;
    void set_color(int attr) override { screen_.set_color(attr); }
    void write_cells(const cell* cells, std::size_t count) override;
    void clear() override { screen_.clear(); }
    void flush() override {}
    void pause() override;
    bool key_down(int vk) override { return input_.key_down(vk); }
    void sleep_ms(long ms) override;
    void sleep_until(long long ms) override;
    long long now_ms() override { return clock_; }
    std::string read_word() override;
    std::optional<long long> read_int() override;
    void drop_line() override { input_.drop_line(); }
    void message_box(std::string_view text, std::string_view caption) override;

  private:
    void snapshot();
    bool fill(std::string& buf);

    std::string script_;
    std::size_t script_pos_ = 0;
    stream_input input_;
    screen screen_;
    std::vector<screen> frames_;
    std::vector<std::pair<std::string, std::string>> boxes_;
    std::vector<long long> sleeps_;
    std::string transcript_;
    long long clock_ = 0;
    long long pauses_ = 0;
    bool record_ = true;
};

}  // namespace mzq
