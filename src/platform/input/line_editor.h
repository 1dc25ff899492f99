// Typing a line on a terminal that is in raw mode and echoes nothing itself.
// The editor does what a terminal's line mode does: every byte that mode
// would pass goes into the line as typed, control bytes such as Ctrl+A
// included, and only the editing keys act (erase, kill, word erase); Enter
// ends the line, and the end-of-input key on an empty line ends the input.
// Keys that send escape sequences (arrows, function keys) and the strings a
// terminal sends on its own type nothing.
//
// Besides the line, the editor keeps what the player is shown of it: a
// control byte as ^A, bytes that form no character as U+FFFD, so that no
// typed byte reaches the terminal raw and an erase takes back exactly the
// columns that were shown. The console shows that text itself, so that it
// can lay the typing out again when the window changes size.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace mzq {

// The bytes of the keys that edit the line; -1 for a key the terminal has
// switched off. The defaults are those of a terminal's line mode.
struct editing_keys {
    int erase = 0x7f;         // Backspace: the last character goes
    int kill = 0x15;          // Ctrl+U: the whole line goes
    int word_erase = 0x17;    // Ctrl+W: the last word goes
    int end_of_input = 0x04;  // Ctrl+D: on an empty line, the end of input
};

// Reads one character of the terminal's codeset from the front of bytes
// (which starts with a byte of 0x20 or above, not DEL). Returns the bytes
// it takes, or 0 when the character is cut short and more may still come
// (never with at_end). Sets utf8 to the character in UTF-8, or clears it
// when the bytes are no character of the codeset.
using char_reader =
    std::function<std::size_t(std::string_view bytes, bool at_end, std::string& utf8)>;

// The char_reader of a UTF-8 terminal: a character, or the lead byte and
// the continuation bytes after it when they form none (one U+FFFD).
std::size_t read_utf8_char(std::string_view bytes, bool at_end, std::string& utf8);

class line_editor {
  public:
    // A line holds at most this many bytes, as in a terminal's line mode;
    // more typing is ignored until Enter.
    static constexpr std::size_t max_bytes = 4095;

    enum class result {
        typing,  // the line goes on: more bytes are needed
        done,    // Enter: text() is the line
        closed,  // the end-of-input key on an empty line
    };

    explicit line_editor(editing_keys keys = {}, char_reader read_char = read_utf8_char)
        : keys_(keys), read_char_(std::move(read_char)) {}

    // Starts the next line with no text.
    void start();
    // Takes what was typed from the front of bytes, up to and including the
    // end of the line; the rest stays for the next line. An unfinished
    // character or escape sequence stays in bytes until more comes, or with
    // at_end is taken as it stands. CR, LF and CR LF each end a line.
    result feed(std::string& bytes, bool at_end);
    // The line as the game reads it: each character in UTF-8, and every
    // other byte as it was typed.
    const std::string& text() const { return text_; }
    // The line as the player sees it: valid UTF-8 without control characters.
    const std::string& shown() const { return shown_; }

  private:
    // One typed character: its bytes at the end of text_ and of shown_.
    struct typed_char {
        std::size_t bytes, shown;
    };

    std::size_t take(std::string_view rest, bool at_end, result& out);
    void control(unsigned char b, result& out);
    void type(std::string_view bytes, std::string_view shown);
    void erase_char();
    void erase_word();
    bool last_is_blank() const;

    editing_keys keys_;
    char_reader read_char_;
    std::string text_;
    std::string shown_;
    std::vector<typed_char> chars_;
    bool after_cr_ = false;  // the last line ended with CR: an LF next is its partner
};

// How a line that was not typed on the terminal (a script's) is shown: by
// the editor's rules, control bytes as ^A and broken UTF-8 as U+FFFD.
std::string shown_text(std::string_view line);

// What a terminal with no screen model is sent to turn the typing it shows
// into the new text (both as shown): the characters that went are rubbed
// out with backspaces, column by column, and the new ones written.
std::string echo_change(std::string_view shown, std::string_view now);

}  // namespace mzq
