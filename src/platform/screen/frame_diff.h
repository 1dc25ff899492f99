// Turning the screen model into terminal bytes: the SGR colour of a console
// attribute, and the update that brings a terminal from the screen it shows
// to the next one. Only cells that changed are sent, with absolute cursor
// moves (or the few unchanged cells between, where those are shorter), and
// a colour escape only where the colour changes; a blank cell's
// colour does not matter, since every colour is painted on black. The POSIX
// terminal uses it; any back end that speaks ANSI escapes can.
#pragma once

#include <string>

#include "platform/screen/screen.h"

namespace mzq {

// The ANSI colour index (0-7 normal, 8-15 bright; ANSI orders red, green,
// blue where the console orders blue, green, red) of an attribute's low bits.
int ansi_index(int attr);
// The SGR escape of a console colour: its foreground on explicit black (40).
std::string sgr_of(int attr);

// What the terminal's pen is known to hold between updates.
struct term_pen {
    int color = -1;  // the colour last sent; -1 when unknown
    int row = -1;    // the cursor; -1 when unknown
    int col = -1;
};

// Appends to out what turns a terminal that shows `shown` into `next`.
// Both screens have the same size.
void diff_frame(const screen& shown, const screen& next, bool colors, term_pen& pen,
                std::string& out);
// Appends a repaint of the whole screen: clear on black, then every glyph.
void paint_frame(const screen& next, bool colors, term_pen& pen, std::string& out);
// Appends the diff, or the repaint where that is shorter (a cleared screen
// with little on it): what a terminal is sent at each flush.
void update_frame(const screen& shown, const screen& next, bool colors, term_pen& pen,
                  std::string& out);

// Appends a cursor move to the 0-based cell unless the cursor is there.
void move_cursor(int row, int col, term_pen& pen, std::string& out);
// Appends the colour escape unless colours are off or the pen holds it.
void set_pen_color(int attr, bool colors, term_pen& pen, std::string& out);

}  // namespace mzq
