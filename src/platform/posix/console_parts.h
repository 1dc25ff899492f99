// The POSIX console in two halves that open_console() puts together: where
// keys and lines come from (the terminal, or a script on a pipe) and where
// text goes (the terminal, or a plain stream with no escapes at all).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/backend.h"

namespace mzq::posix {

// The output half as the input half sees it around line reads and resizes.
class line_view {
  public:
    virtual ~line_view() = default;
    // Shows everything written so far before a line is read; with typing, the
    // player types the line on the terminal, and the cursor is shown where
    // the text ends.
    virtual void line_begin(bool typing) = 0;
    // The text typed so far on that line, as shown (line_editor::shown): the
    // terminal echoes nothing itself, so the output half shows it after the
    // prompt, in the colour set last.
    virtual void line_typed(std::string_view text) = 0;
    // The line that a read took, as shown (shown_text: no control bytes).
    // echoed: line_typed has shown it already.
    virtual void line_end(std::string_view line, bool echoed) = 0;
    // Lays the current screen out again at the terminal's present size and
    // sends all of it: after a resize, or whenever the terminal may have lost
    // what it showed.
    virtual void repaint() = 0;
};

class input_half {
  public:
    virtual ~input_half() = default;
    // Blocks until the held-key rule ends a pause. Throws input_closed at
    // the end of input; Ctrl+C ends the process.
    virtual void pause() = 0;
    virtual bool key_down(int vk) const = 0;
    // Blocks until the monotonic clock reads deadline; Ctrl+C ends the process.
    virtual void sleep_until(long long deadline) = 0;
    virtual std::string read_word() = 0;
    virtual std::optional<long long> read_int() = 0;
    virtual void drop_line() = 0;
    // The game screen is up (after the output half entered it).
    virtual void enter_game_screen() {}
};

class output_half : public line_view {
  public:
    virtual void write(std::string_view utf8) = 0;
    virtual void set_color(int attr) = 0;
    virtual void write_cells(const cell* cells, std::size_t count) = 0;
    virtual void clear() = 0;
    virtual void flush() = 0;
    virtual void enter_game_screen() {}
    // The message box: shown until hide_box(); the console waits for a key between.
    virtual void show_box(std::string_view text, std::string_view caption) = 0;
    virtual void hide_box() = 0;
};

class text_encoder;

// Standard input in raw mode: keys decoded as they come, lines typed with the
// editing of line_editor in the terminal's codeset (locale_codeset). probe:
// standard output is the same terminal, so its keyboard protocol can be
// asked for.
std::unique_ptr<input_half> terminal_input(line_view& view, bool probe, const std::string& codeset);
// Standard input that is no terminal: a script of keys and lines.
std::unique_ptr<input_half> script_input(line_view& view);

// Standard output that is a terminal: frames through the screen model.
std::unique_ptr<output_half> terminal_output(text_encoder encoder, bool colors);
// Standard output that is no terminal: plain text, each clear a form feed.
std::unique_ptr<output_half> plain_output(text_encoder encoder);

}  // namespace mzq::posix
