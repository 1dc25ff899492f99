// Typing a line on a terminal that is in raw mode and echoes nothing itself:
// the bytes the keyboard sends become the line's text, with the editing a
// terminal's line mode gives (Backspace, Ctrl+U, Ctrl+W). Enter ends the line,
// Ctrl+D on an empty line ends the input, and escape sequences (arrows,
// function keys) type nothing. The console shows the text itself, so that it
// can lay the typing out again when the window changes size.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace mzq {

class line_editor {
  public:
    // A line holds at most this many bytes, as in a terminal's line mode;
    // more typing is ignored until Enter.
    static constexpr std::size_t max_bytes = 4095;

    enum class result {
        typing,  // the line goes on: more bytes are needed
        done,    // Enter: text() is the line
        closed,  // Ctrl+D on an empty line: the end of input
    };

    // Starts the next line with no text.
    void start() { text_.clear(); }
    // Takes what was typed from the front of bytes, up to and including the
    // end of the line; the rest stays for the next line. An unfinished
    // character or escape sequence stays in bytes until more comes, or with
    // at_end is taken as it stands. CR, LF and CR LF each end a line.
    result feed(std::string& bytes, bool at_end);
    const std::string& text() const { return text_; }

  private:
    void erase_char();
    void erase_word();

    std::string text_;
    bool after_cr_ = false;  // the last line ended with CR: an LF next is its partner
};

// What a terminal with no screen model is sent to turn the typing it shows
// into the new text: the characters that went are rubbed out with
// backspaces, column by column, and the new ones written.
std::string echo_change(std::string_view shown, std::string_view now);

}  // namespace mzq
