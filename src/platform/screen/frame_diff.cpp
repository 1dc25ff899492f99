// Screen updates as terminal bytes; see frame_diff.h.
#include "platform/screen/frame_diff.h"

#include <algorithm>
#include <cstring>

#include "text/text.h"

namespace mzq {
namespace {

std::size_t decimal_digits(int n) {
    std::size_t d = 1;
    for (; n >= 10; n /= 10) ++d;
    return d;
}

// Appends a positive number in decimal.
void append_number(std::string& out, int n) {
    char digits[12];
    int at = sizeof digits;
    do {
        digits[--at] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0);
    out.append(digits + at, sizeof digits - static_cast<std::size_t>(at));
}

// The SGR parameter of a console colour's foreground: 30-37, or 90-97 bright.
int foreground_sgr(int attr) {
    const int a = ansi_index(attr);
    return a < 8 ? 30 + a : 90 + a - 8;
}

// Does the terminal need this cell sent again?
bool differs(const cell& was, const cell& now, bool colors) {
    if (was.ch != now.ch) return true;
    return colors && now.ch != U' ' && was.color != now.color;
}

// Sends one glyph. After the last column the pen's column lies off the
// screen, so the next glyph always gets a cursor move of its own rather than
// trusting the terminal's wrap.
void put_glyph(const cell& cl, int row, int col, bool colors, term_pen& pen, std::string& out) {
    move_cursor(row, col, pen, out);
    char32_t ch = cl.ch == 0 ? U' ' : cl.ch;  // a stray right half: blank
    if (ch != U' ') set_pen_color(cl.color, colors, pen, out);
    utf8_append(out, ch);
    pen.col += cl.ch == 0 ? 1 : glyph_width(ch);
}

// Rewrites the unchanged cells from the pen to col, when that is shorter
// than a cursor move and needs no colour change: the pen is then at col.
void fill_gap(const screen& next, int row, int col, bool colors, term_pen& pen, std::string& out) {
    if (pen.row != row || pen.col >= col) return;
    const std::size_t start = out.size();
    const std::size_t move_len = 4 + decimal_digits(row + 1) + decimal_digits(col + 1);
    const cell* cells = &next.at(row, 0);
    for (int c = pen.col; c < col; ++c) {
        const cell& cl = cells[c];
        if (cl.ch == 0) continue;  // the right half of a glyph in the gap
        if ((cl.ch != U' ' && colors && cl.color != pen.color) || out.size() - start >= move_len) {
            out.resize(start);
            return;
        }
        utf8_append(out, cl.ch);
    }
    if (out.size() - start >= move_len) {
        out.resize(start);
    } else if (out.size() > start) {
        pen.col = col;
    }
}

// The bytes of the glyphs on a screen, counted up to limit: what a repaint
// sends at the least, so a diff no longer than this is never beaten by one.
std::size_t glyph_bytes(const screen& s, std::size_t limit) {
    std::size_t bytes = 0;
    for (int row = 0; row < s.used_rows() && bytes < limit; ++row) {
        for (int col = 0; col < s.used(row); ++col) {
            char32_t ch = s.at(row, col).ch;
            if (ch == U' ' || ch == 0) continue;
            bytes += ch < 0x80 ? 1 : ch < 0x800 ? 2 : ch < 0x10000 ? 3 : 4;
        }
    }
    return bytes;
}

}  // namespace

int ansi_index(int attr) {
    int w = attr & 15;
    return ((w & 4) ? 1 : 0) | (w & 2) | ((w & 1) ? 4 : 0) | (w & 8);
}

std::string sgr_of(int attr) {
    return "\x1b[" + std::to_string(foreground_sgr(attr)) + ";40m";
}

void move_cursor(int row, int col, term_pen& pen, std::string& out) {
    if (pen.row == row && pen.col == col) return;
    out += "\x1b[";
    append_number(out, row + 1);
    out += ';';
    append_number(out, col + 1);
    out += 'H';
    pen.row = row;
    pen.col = col;
}

// The first colour sent paints the background black as well; it stays
// black, so later colours set the foreground alone.
void set_pen_color(int attr, bool colors, term_pen& pen, std::string& out) {
    if (!colors || pen.color == attr) return;
    out += "\x1b[";
    append_number(out, foreground_sgr(attr));
    if (pen.color < 0) out += ";40";
    out += 'm';
    pen.color = attr;
}

void diff_frame(const screen& shown, const screen& next, bool colors, term_pen& pen,
                std::string& out) {
    if (shown.rows() != next.rows() || shown.cols() != next.cols()) {
        paint_frame(next, colors, pen, out);
        return;
    }
    // Both screens keep wide glyphs whole (the model blanks a half that a
    // write breaks, as terminals do), so a wide glyph that changed shows as
    // changed in its left half, and that half sends it whole.
    const int rows = std::max(shown.used_rows(), next.used_rows());
    for (int row = 0; row < rows; ++row) {
        // Past the written part of both rows, both are blank. Most rows of a
        // turn are as they were: one comparison of memory skips them.
        int end = std::max(shown.used(row), next.used(row));
        const cell* was = &shown.at(row, 0);
        const cell* now = &next.at(row, 0);
        if (end == 0 || std::memcmp(now, was, sizeof(cell) * static_cast<std::size_t>(end)) == 0) {
            continue;
        }
        // Only the cells from the first that changed to the last.
        while (was[end - 1] == now[end - 1]) --end;
        int col = 0;
        while (was[col] == now[col]) ++col;
        bool left_sent = false;
        for (; col < end; ++col) {
            bool send = differs(was[col], now[col], colors);
            if (send && !(now[col].ch == 0 && left_sent)) {
                fill_gap(next, row, col, colors, pen, out);
                put_glyph(now[col], row, col, colors, pen, out);
            }
            left_sent = send;
        }
    }
}

void paint_frame(const screen& next, bool colors, term_pen& pen, std::string& out) {
    // Clearing with the pen on black paints the whole background black.
    out += "\x1b[0m";
    pen.color = -1;
    set_pen_color(7, colors, pen, out);
    out += "\x1b[2J";
    diff_frame(screen(next.rows(), next.cols()), next, colors, pen, out);
}

void update_frame(const screen& shown, const screen& next, bool colors, term_pen& pen,
                  std::string& out) {
    const std::size_t start = out.size();
    term_pen diff_pen = pen;
    diff_frame(shown, next, colors, diff_pen, out);
    const std::size_t diff_size = out.size() - start;
    if (diff_size > 64 && glyph_bytes(next, diff_size) < diff_size) {
        term_pen paint_pen = pen;
        std::string paint;
        paint_frame(next, colors, paint_pen, paint);
        if (paint.size() < diff_size) {
            out.resize(start);
            out += paint;
            pen = paint_pen;
            return;
        }
    }
    pen = diff_pen;
}

}  // namespace mzq
