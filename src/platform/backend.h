// The one narrow interface between the game and a console. Every screen reaches
// the console through it (via shell/console.h); each platform provides one
// implementation: the POSIX terminal, the Windows console, the browser, and the
// scripted console that the tests drive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace mzq {

// One column of the screen: a glyph and its console colour. A wide glyph
// takes two cells, the second with glyph 0. Four bytes of plain memory, so
// that rows of them compare and copy as memory.
struct cell {
    constexpr cell(char32_t glyph = U' ', int attr = 7)
        : ch(glyph), color(static_cast<std::uint32_t>(attr)) {}
    std::uint32_t ch : 24;    // U' ' for blank; 0 for the right half of a wide glyph
    std::uint32_t color : 8;  // the console colour
    bool operator==(const cell& o) const { return ch == o.ch && color == o.color; }
    bool operator!=(const cell& o) const { return !(*this == o); }
};
static_assert(sizeof(cell) == 4 && std::is_trivially_copyable_v<cell>);

// Thrown by any blocking input call when the input has ended (closed pipe,
// hung-up terminal, end of a test script). main() turns it into exit status 0.
struct input_closed {};

// Thrown by the scripted console when its script presses Ctrl+C; real consoles
// restore the terminal and end the process with SIGINT instead.
struct interrupted {};

class backend {
  public:
    virtual ~backend() = default;

    // Text in UTF-8; "\n" is a line break. Nothing need reach the screen before
    // the next blocking call or flush().
    virtual void write(std::string_view utf8) = 0;
    // Console colour attribute 1-15 (blue 1, green 2, red 4, intensity 8) on black.
    virtual void set_color(int attr) = 0;
    // Writes a row of cells as write() would write their glyphs, each in its
    // colour, and a last cell of glyph '\n' as a line break: a maze's row
    // goes out this way, with no text to compose and read back. A wide glyph
    // comes with its right half. Cells of colour 0 take the colour set last,
    // and only cells before the first with a colour of its own may have it
    // (the caller carries a colour on to the cells after it); the colour set
    // last is then that of the last cell.
    virtual void write_cells(const cell* cells, std::size_t count) = 0;
    virtual void clear() = 0;
    // Shows what was written so far (the typewriter flushes each glyph).
    virtual void flush() = 0;

    // Blocks until a key is pressed and consumes it (the held-key rule).
    virtual void pause() = 0;
    // Is the key with this virtual-key code down, as the last pause left it?
    virtual bool key_down(int vk) = 0;

    virtual void sleep_ms(long ms) = 0;
    // Sleeps until the clock reads ms; returns at once if that has passed.
    virtual void sleep_until(long long ms) = 0;
    virtual long long now_ms() = 0;

    // Line input with echo. read_word() takes one whitespace-delimited word and
    // leaves the rest of its line for the next read; read_int() takes an
    // optionally signed decimal number (nullopt when the text is no number; the
    // value saturates far outside int range); drop_line() forgets the rest of
    // the current line. Both reads throw input_closed when the input has ended.
    virtual std::string read_word() = 0;
    virtual std::optional<long long> read_int() = 0;
    virtual void drop_line() = 0;

    // Called once when the start-up dialogue has succeeded, before the first
    // menu: a terminal may enter its alternate screen here, so that login
    // errors stay on the player's screen after the program ends.
    virtual void enter_game_screen() {}

    // The modal error box of a missing feature; returns when dismissed.
    virtual void message_box(std::string_view text, std::string_view caption) = 0;
};

// Virtual-key codes that are not a digit or an upper-case letter.
constexpr int vk_shift = 16;
constexpr int vk_control = 17;
constexpr int vk_alt = 18;

}  // namespace mzq
