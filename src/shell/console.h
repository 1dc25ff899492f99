// The console as the screens see it: the platform operations (colour, key
// state, text, line input, message box, sleep) and the game's small toolkit
// of nine functions (colorclear, pause, wait, cls, qd, logo, print, Ctrl_E,
// exit). Every call goes to the active back end, which main() (or a test)
// installs with set_backend().
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/backend.h"

namespace mzq {

void set_backend(backend* b);
// Whether b is the console that set_backend() installed.
bool is_active(const backend& b);

// The output handle that the screens and a few toolkit functions take, as
// the game documents them (case1(handle), print(text, handle) ...), and only
// they. It names the active console and carries nothing: every call goes to
// the active console whatever handle a caller holds. The control console's
// window handle, the owner of qd's box, is the same console. A handle is made
// where a console is passed in (a test); debug builds check that it is the
// active one.
class handle {
  public:
    handle(const backend& b) noexcept;  // implicit: a console stands for its handle
};

// The handles of the active console, as the game takes them from the system:
// for a function without a handle of its own that calls one documented with
// a handle (print, logo, colorclear, a screen).
handle output_handle();
handle window_handle();

// --instant: every wait and typewriter delay is skipped, the output unchanged.
void set_instant(bool on);
bool instant();

// The console colours by name: the sum of blue 1, green 2, red 4 and
// intensity 8, always on black.
enum console_color : int {
    dark_blue = 1,
    dark_green = 2,
    dark_cyan = 3,
    dark_red = 4,
    dark_magenta = 5,
    dark_yellow = 6,
    white = 7,  // the plain colour, which colorclear restores
    grey = 8,
    bright_blue = 9,
    bright_green = 10,
    bright_cyan = 11,
    bright_red = 12,
    bright_magenta = 13,
    bright_yellow = 14,
    bright_white = 15,
};

// Platform operations.
void color(int attr);                  // later text takes this colour (1-15)
bool key_down(int vk);                 // is the key down at this poll?
void put(std::string_view text);       // standard output text, UTF-8
void put_line(std::string_view text);  // text, then a line break
// Cells, each in its colour (0: the colour set last), as backend::write_cells.
void put_cells(const cell* cells, std::size_t count);
void flush();  // shows what was written so far
// Line input with echo (see backend): a word, a number (nullopt when the
// text is none), and dropping the rest of the line.
std::string read_word();
std::optional<long long> read_int();
void drop_line();
// The start-up dialogue has succeeded: the game's own screen begins.
void enter_game_screen();

// The toolkit.
void colorclear(handle h);  // back to white (7)
void pause();               // blocks for one key press
void wait(double seconds);  // sleeps trunc(seconds * 1000) ms
void cls();
void qd(handle window);  // "not implemented yet" message box
void logo(handle h);     // the coloured title line
// Typewriter text. A "\n" breaks the line, and so does a space in the game's
// own language, whose stories mark their line ends with spaces.
void print(std::string text, handle h);
// Whether print() ends the text's last line itself: the text ends with the
// mark of a line break.
bool ends_line(std::string_view text);
bool Ctrl_E();
bool exit();  // Ctrl and Z; does not end anything

}  // namespace mzq
