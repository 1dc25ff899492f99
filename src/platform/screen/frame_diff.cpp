// Screen updates as terminal bytes; see frame_diff.h.
#include "platform/screen/frame_diff.h"

#include <algorithm>
#include <array>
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

// The bytes that rewrite the unchanged cells from the pen to col, when that
// is shorter than a cursor move and needs no colour change; else "".
std::string gap_fill(const screen& next, int row, int col, bool colors, const term_pen& pen) {
    if (pen.row != row || pen.col >= col) return "";
    std::string fill;
    std::size_t move_len = 4 + decimal_digits(row + 1) + decimal_digits(col + 1);
    for (int c = pen.col; c < col && fill.size() < move_len; ++c) {
        const cell& cl = next.at(row, c);
        if (cl.ch == 0) continue;  // the right half of a glyph in the gap
        if (cl.ch != U' ' && colors && cl.color != pen.color) return "";
        utf8_append(fill, cl.ch);
    }
    return fill.size() < move_len ? fill : "";
}

// The bytes of the glyphs on a screen, counted up to limit: what a repaint
// sends at the least, so a diff no longer than this is never beaten by one.
std::size_t glyph_bytes(const screen& s, std::size_t limit) {
    std::size_t bytes = 0;
    for (int row = 0; row < s.rows() && bytes < limit; ++row) {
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
    int a = ansi_index(attr);
    int fg = a < 8 ? 30 + a : 90 + a - 8;
    return "\x1b[" + std::to_string(fg) + ";40m";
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

void set_pen_color(int attr, bool colors, term_pen& pen, std::string& out) {
    if (!colors || pen.color == attr) return;
    static const std::array<std::string, 16> sgr = [] {
        std::array<std::string, 16> all;
        for (int a = 0; a < 16; ++a) all[static_cast<std::size_t>(a)] = sgr_of(a);
        return all;
    }();
    out += sgr[static_cast<std::size_t>(attr & 15)];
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
    for (int row = 0; row < next.rows(); ++row) {
        // Past the written part of both rows, both are blank. Most rows of a
        // turn are as they were: one comparison of memory skips them.
        int used = std::max(shown.used(row), next.used(row));
        if (used == 0 || std::memcmp(&next.at(row, 0), &shown.at(row, 0),
                                     sizeof(cell) * static_cast<std::size_t>(used)) == 0) {
            continue;
        }
        bool left_sent = false;
        for (int col = 0; col < used; ++col) {
            const cell& now = next.at(row, col);
            bool send = differs(shown.at(row, col), now, colors);
            if (send && !(now.ch == 0 && left_sent)) {
                std::string fill = gap_fill(next, row, col, colors, pen);
                out += fill;
                if (!fill.empty()) pen.col = col;
                put_glyph(now, row, col, colors, pen, out);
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
    term_pen diff_pen = pen, paint_pen = pen;
    std::string diff, paint;
    diff_frame(shown, next, colors, diff_pen, diff);
    if (diff.size() > 64 && glyph_bytes(next, diff.size()) < diff.size()) {
        paint_frame(next, colors, paint_pen, paint);
    }
    bool repaint = !paint.empty() && paint.size() < diff.size();
    out += repaint ? paint : diff;
    pen = repaint ? paint_pen : diff_pen;
}

}  // namespace mzq
