// The console as the screens see it: the platform operations (colour, key
// state, message box, sleep) and the game's small toolkit of nine functions
// (colorclear, pause, wait, cls, qd, logo, print, Ctrl_E, exit). Everything
// goes through the active back end, which main() (or a test) installs.
#pragma once

#include <string>
#include <string_view>

#include "platform/backend.h"

namespace mzq {

// The output handle every screen takes: the active console. The control
// console's window handle (the owner of qd's box) is the same console.
using handle = backend&;

void set_backend(backend* b);
backend& console();

// --instant: every wait and typewriter delay is skipped, the output unchanged.
void set_instant(bool on);
bool instant();

// Platform operations.
void color(handle h, int attr);        // later text takes this colour (1-15)
bool key_down(int vk);                 // is the key down at this poll?
void put(std::string_view text);       // standard output text, UTF-8
void put_line(std::string_view text);  // text, then a line break

// The toolkit.
void colorclear(handle h);  // back to white (7)
void pause();               // blocks for one key press
void wait(double seconds);  // sleeps trunc(seconds * 1000) ms
void cls();
void qd(handle window);                  // "not implemented yet" message box
void logo(handle h);                     // the coloured title line
void print(std::string text, handle h);  // typewriter text; a space breaks the line
bool Ctrl_E();
bool exit();  // Ctrl and Z; does not end anything

}  // namespace mzq
