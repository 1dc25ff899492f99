// The screen model: a grid of cells, each a glyph and a console colour, that
// text is written into the way a console shows it (wide CJK glyphs take two
// columns, lines wrap at the right edge, the screen scrolls at the bottom).
// The scripted console records it as frames; the terminal back end keeps the
// screen it last sent, to send only what changed.
//
// A cell is four bytes of plain memory, so that rows compare and copy as
// memory; and the screen knows how far each row has been written since it
// was last blank, so that clearing, comparing and copying a screen costs what
// is on it, not the size of the window.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"

namespace mzq {

// Copies n cells. Through memmove: a build optimised for size expands a
// memcpy of unknown size into a string instruction that moves a byte at a
// time, slower than the library's copy for a row of cells (and counted byte
// by byte by callgrind). No cells may come as no pointer at all.
inline void copy_cells(cell* to, const cell* from, std::size_t n) {
    if (n != 0) std::memmove(to, from, n * sizeof(cell));
}

// The largest screen modelled. Far more than any window shows (a 4K display
// in a tiny font is about 480 columns), and small enough that the models a
// terminal keeps stay a few megabytes. A larger window is drawn as if it
// were this size, in its top left corner.
constexpr int max_screen_rows = 500;
constexpr int max_screen_cols = 500;

class screen {
  public:
    // Sizes beyond 1-500 rows and 2-500 columns are clamped into them.
    screen(int rows, int cols);

    void clear();
    void set_color(int attr) { color_ = static_cast<std::uint8_t>(attr & 15); }
    int color() const { return color_; }
    void write(std::string_view utf8);
    // Writes a row of cells as backend::write_cells says: as write() would
    // write their glyphs, each in its colour.
    void write_cells(const cell* cells, std::size_t count);
    // Puts the cursor at a cell (clamped to the screen), as a terminal's
    // cursor move does; the message box draws over the screen this way.
    void move_to(int row, int col);
    // Changes the size, keeping what fits from the top-left corner (a
    // terminal window that was resized).
    void resize(int rows, int cols);

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    int cursor_row() const { return row_; }
    int cursor_col() const { return col_; }
    const cell& at(int row, int col) const { return cells_[index(row, col)]; }
    // The cells of a row from its start up to the last one written since the
    // row was blank: every cell after them is blank (cell{}).
    int used(int row) const { return used_[static_cast<std::size_t>(row)]; }
    // The rows from the top that may hold something written since the screen
    // was blank: every row after them is blank (used() is 0).
    int used_rows() const { return used_rows_; }
    // The rows that scrolled off the top since the last clear: what was
    // written since then does not fit on the screen.
    int scrolled() const { return scrolled_; }

    // Makes this screen a copy of o; of a screen of the same size only the
    // rows' written parts are copied.
    void copy_from(const screen& o);
    // Exchanges the two screens whole, sizes and all, copying no cell.
    friend void swap(screen& a, screen& b) noexcept;

    // The text of a row in UTF-8, trailing blanks dropped.
    std::string row_text(int row) const;
    // Every row's text joined with "\n", trailing empty rows dropped.
    std::string text() const;
    // The colour of the glyph that covers this column (either half of a wide one).
    int color_at(int row, int col) const;
    // Finds text on the screen; returns false if absent, else its position.
    bool find(std::string_view utf8, int& row, int& col) const;
    bool contains(std::string_view utf8) const;

    bool operator==(const screen& o) const { return cells_ == o.cells_; }

  private:
    std::size_t index(int row, int col) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) +
               static_cast<std::size_t>(col);
    }
    void new_line();
    void put(char32_t cp);
    // Writes a run of printable ASCII at the front of text that fits on the
    // cursor's row and breaks no wide glyph, as put() would glyph by glyph;
    // returns the bytes taken (0: the next glyph needs put()). A single
    // character always goes through put().
    std::size_t put_plain(std::string_view text);
    // The same for wide glyphs of three UTF-8 bytes each, one or more.
    std::size_t put_wide(std::string_view text);
    // Writes cells (no line break among them): copied into the cursor's row
    // where they fit in its blank part, else glyph by glyph as write() lays
    // them.
    void put_cells(const cell* from, const cell* to);
    // Whether width cells written at col on the cursor's row land on a half of
    // a wide glyph, or beside the right half of one.
    bool meets_half(int col, int width) const;
    // Whether the cursor's row is blank from col on (then no write there
    // meets a half).
    bool blank_from(int col) const { return col >= used(row_); }
    // Blanks the other half of a wide glyph that a write at col breaks up.
    void break_wide(int col);
    // Notes that row's cells up to end have been written.
    void note_used(int row, int end) {
        auto& u = used_[static_cast<std::size_t>(row)];
        if (u >= end) return;
        u = static_cast<std::uint16_t>(end);
        if (used_rows_ <= row) used_rows_ = row + 1;
    }

    int rows_, cols_;
    int row_ = 0, col_ = 0;
    bool wrap_pending_ = false;
    int scrolled_ = 0;
    std::uint8_t color_ = 7;
    std::vector<cell> cells_;
    std::vector<std::uint16_t> used_;  // per row; see used()
    int used_rows_ = 0;                // see used_rows()
};

}  // namespace mzq
