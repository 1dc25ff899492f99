// Cells as text, for the consoles that take text and colours rather than
// cells (the Windows console, the browser, plain output, the shell's screen
// before the game's own): the glyphs go out a colour run at a time, with a
// colour set only where a cell changes it.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/backend.h"
#include "text/text.h"

namespace mzq {

// Writes the cells to con (anything with write(std::string_view) and
// set_color(int)) as backend::write_cells says.
template <class Console>
void write_cells_as_text(Console& con, const cell* cells, std::size_t count) {
    char run[256];  // the glyphs of one colour, in pieces of at most this
    std::size_t used = 0;
    const auto put_run = [&] {
        if (used != 0) con.write(std::string_view(run, used));
        used = 0;
    };
    int last_color = 0;  // the colour this call set last; 0 before the first
    for (const cell* at = cells; at != cells + count; ++at) {
        if (at->ch == 0) continue;  // a right half: its glyph is written whole
        const int attr = static_cast<int>(at->color);
        if (attr != 0 && attr != last_color) {
            put_run();
            con.set_color(attr);
            last_color = attr;
        }
        if (used + 4 > sizeof run) put_run();
        used += utf8_put(run + used, at->ch);
    }
    put_run();
}

}  // namespace mzq
