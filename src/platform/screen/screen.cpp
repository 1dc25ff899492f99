// The screen model; see screen.h.
#include "platform/screen/screen.h"

#include <algorithm>
#include <cstring>

#include "text/text.h"

namespace mzq {

screen::screen(int rows, int cols)
    : rows_(std::clamp(rows, 1, max_screen_rows)),
      cols_(std::clamp(cols, 2, max_screen_cols)),
      cells_(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(cols_)),
      used_(static_cast<std::size_t>(rows_), 0) {}

void screen::clear() {
    static const std::vector<cell> blank(max_screen_cols);
    for (int row = 0; row < used_rows_; ++row) {
        auto& u = used_[static_cast<std::size_t>(row)];
        if (u == 0) continue;
        copy_cells(&cells_[index(row, 0)], blank.data(), u);
        u = 0;
    }
    used_rows_ = 0;
    row_ = col_ = 0;
    wrap_pending_ = false;
    scrolled_ = 0;
}

void screen::copy_from(const screen& o) {
    if (rows_ != o.rows_ || cols_ != o.cols_) {
        *this = o;
        return;
    }
    for (int row = 0; row < std::max(used_rows_, o.used_rows_); ++row) {
        std::size_t r = static_cast<std::size_t>(row);
        std::size_t n = std::max(used_[r], o.used_[r]);
        if (n != 0) copy_cells(&cells_[index(row, 0)], &o.cells_[index(row, 0)], n);
    }
    used_ = o.used_;
    used_rows_ = o.used_rows_;
    row_ = o.row_;
    col_ = o.col_;
    wrap_pending_ = o.wrap_pending_;
    scrolled_ = o.scrolled_;
    color_ = o.color_;
}

void swap(screen& a, screen& b) noexcept {
    using std::swap;
    swap(a.rows_, b.rows_);
    swap(a.cols_, b.cols_);
    swap(a.row_, b.row_);
    swap(a.col_, b.col_);
    swap(a.wrap_pending_, b.wrap_pending_);
    swap(a.scrolled_, b.scrolled_);
    swap(a.color_, b.color_);
    swap(a.cells_, b.cells_);
    swap(a.used_, b.used_);
    swap(a.used_rows_, b.used_rows_);
}

void screen::new_line() {
    col_ = 0;
    wrap_pending_ = false;
    if (row_ + 1 < rows_) {
        ++row_;
        return;
    }
    // Scroll: the top row leaves, a blank row enters at the bottom.
    ++scrolled_;
    std::move(cells_.begin() + cols_, cells_.end(), cells_.begin());
    std::fill(cells_.end() - cols_, cells_.end(), cell{});
    std::move(used_.begin() + 1, used_.end(), used_.begin());
    used_.back() = 0;
}

void screen::put(char32_t cp) {
    if (cp == U'\n') {
        new_line();
        return;
    }
    if (cp == U'\r') {
        col_ = 0;
        wrap_pending_ = false;
        return;
    }
    if (cp == U'\f') {
        clear();
        return;
    }
    if (cp < 0x20 || cp == 0x7f) return;  // other controls draw nothing
    int w = glyph_width(cp);
    if (wrap_pending_ || col_ + w > cols_) new_line();
    cell* here = &cells_[index(row_, col_)];
    // Only a glyph that lands on a wide one's half, or beside one's right
    // half, breaks it.
    if (meets_half(col_, w)) {
        break_wide(col_);
        if (w == 2) break_wide(col_ + 1);
    }
    here[0] = cell{cp, color_};
    if (w == 2) here[1] = cell{0, color_};
    note_used(row_, col_ + w);
    col_ += w;
    if (col_ >= cols_) {
        col_ = cols_ - 1;
        wrap_pending_ = true;
    }
}

// A terminal that overwrites one half of a wide glyph blanks the other half;
// the model does the same so that it shows what the terminal shows.
void screen::break_wide(int col) {
    cell& here = cells_[index(row_, col)];
    if (here.ch == 0 && col > 0) {
        cells_[index(row_, col - 1)].ch = U' ';
    } else if (col + 1 < cols_ && cells_[index(row_, col + 1)].ch == 0) {
        cells_[index(row_, col + 1)].ch = U' ';
    }
}

void screen::move_to(int row, int col) {
    row_ = std::clamp(row, 0, rows_ - 1);
    col_ = std::clamp(col, 0, cols_ - 1);
    wrap_pending_ = false;
}

void screen::resize(int rows, int cols) {
    screen sized(rows, cols);
    for (int r = 0; r < std::min(rows_, sized.rows_); ++r) {
        int n = std::min(used(r), sized.cols_);
        std::copy_n(&at(r, 0), n, &sized.cells_[sized.index(r, 0)]);
        sized.note_used(r, n);
        // A wide glyph cut in half at the new right edge is blanked.
        int last = sized.cols_ - 1;
        if (last + 1 < cols_ && at(r, last + 1).ch == 0) {
            sized.cells_[sized.index(r, last)].ch = U' ';
        }
    }
    sized.color_ = color_;
    sized.move_to(row_, col_);
    *this = std::move(sized);
}

bool screen::meets_half(int col, int width) const {
    const cell* row = &cells_[index(row_, 0)];
    for (int c = col; c < std::min(col + width + 1, cols_); ++c) {
        if (row[c].ch == 0) return true;
    }
    return false;
}

void screen::write(std::string_view utf8) {
    while (!utf8.empty()) {
        std::size_t n = put_plain(utf8);
        if (n == 0) n = put_wide(utf8);
        if (n == 0) {
            char32_t cp = static_cast<unsigned char>(utf8[0]);
            n = cp < 0x80 ? 1 : utf8_decode(utf8, cp);
            put(cp);
        }
        utf8.remove_prefix(n);
    }
}

void screen::write_cells(const cell* cells, std::size_t count) {
    const bool line_break = count > 0 && cells[count - 1].ch == U'\n';
    put_cells(cells, cells + count - (line_break ? 1 : 0));
    if (line_break) new_line();
}

void screen::put_cells(const cell* from, const cell* to) {
    const int n = static_cast<int>(to - from);
    if (wrap_pending_ || !blank_from(col_) || col_ + n > cols_) {
        for (; from != to; ++from) {
            if (from->ch == 0) continue;  // a right half: its glyph is written whole
            if (from->color != 0) set_color(static_cast<int>(from->color));
            put(from->ch);
        }
        return;
    }
    // Nothing on the row from the cursor on, so no wide glyph there to
    // break: the cells are copied, those before the first colour given the
    // colour set last.
    cell* out = &cells_[index(row_, col_)];
    const cell* given = std::find_if(from, to, [](const cell& c) { return c.color != 0; });
    for (; from != given; ++from) *out++ = cell{from->ch, color_};
    copy_cells(out, from, static_cast<std::size_t>(to - from));
    if (given != to) set_color(static_cast<int>(to[-1].color));
    col_ += n;
    note_used(row_, col_);
    if (col_ >= cols_) {
        col_ = cols_ - 1;
        wrap_pending_ = true;
    }
}

std::size_t screen::put_plain(std::string_view text) {
    if (wrap_pending_) return 0;
    const std::size_t room = static_cast<std::size_t>(cols_ - col_);
    std::size_t n = 0;
    while (n < text.size() && n < room && text[n] >= 0x20 && text[n] < 0x7f) ++n;
    if (n < 2) return 0;
    if (!blank_from(col_) && meets_half(col_, static_cast<int>(n))) {
        return 0;  // put() breaks the wide glyph
    }
    cell* here = &cells_[index(row_, col_)];
    for (std::size_t i = 0; i < n; ++i) {
        here[i] = cell{static_cast<unsigned char>(text[i]), color_};
    }
    col_ += static_cast<int>(n);
    note_used(row_, col_);
    if (col_ >= cols_) {
        col_ = cols_ - 1;
        wrap_pending_ = true;
    }
    return n;
}

// Wide glyphs of three UTF-8 bytes each (the Chinese text that most lines
// hold), laid into the row as put() lays them one by one: taken while each
// glyph fits on the row and breaks no half of a wide glyph there.
std::size_t screen::put_wide(std::string_view text) {
    if (wrap_pending_) return 0;
    cell* row = &cells_[index(row_, 0)];
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const bool blank = blank_from(col_);  // then no glyph here meets a half
    int col = col_;  // apart from the member, which a cell's store might change
    std::size_t n = 0;
    while (n + 3 <= text.size() && col + 2 <= cols_ && (byte(n) & 0xf0) == 0xe0 &&
           (byte(n + 1) & 0xc0) == 0x80 && (byte(n + 2) & 0xc0) == 0x80) {
        const char32_t cp = static_cast<char32_t>((byte(n) & 0x0f) << 12 |
                                                  (byte(n + 1) & 0x3f) << 6 | (byte(n + 2) & 0x3f));
        // Narrow glyphs, overlong forms and surrogates (all narrow) take put()'s way.
        if ((cp < 0x4e00 || cp > 0x9fff) && glyph_width(cp) != 2) break;
        if (!blank && meets_half(col, 2)) break;
        row[col] = cell{cp, color_};
        row[col + 1] = cell{0, color_};
        col += 2;
        n += 3;
    }
    if (n == 0) return 0;
    col_ = col;
    note_used(row_, col_);
    if (col_ >= cols_) {
        col_ = cols_ - 1;
        wrap_pending_ = true;
    }
    return n;
}

std::string screen::row_text(int row) const {
    std::string out;
    for (int col = 0; col < cols_; ++col) {
        char32_t ch = at(row, col).ch;
        if (ch != 0) out += utf8_encode(ch);
    }
    out.erase(out.find_last_not_of(' ') + 1);
    return out;
}

std::string screen::text() const {
    std::string out;
    int last = rows_ - 1;
    while (last >= 0 && row_text(last).empty()) --last;
    for (int row = 0; row <= last; ++row) {
        out += row_text(row);
        if (row < last) out += '\n';
    }
    return out;
}

int screen::color_at(int row, int col) const {
    if (col > 0 && at(row, col).ch == 0) --col;
    return at(row, col).color;
}

bool screen::find(std::string_view utf8, int& row, int& col) const {
    for (int r = 0; r < rows_; ++r) {
        std::string line;
        std::vector<int> col_of_byte;
        for (int c = 0; c < cols_; ++c) {
            char32_t ch = at(r, c).ch;
            if (ch == 0) continue;
            std::string g = utf8_encode(ch);
            for (std::size_t i = 0; i < g.size(); ++i) col_of_byte.push_back(c);
            line += g;
        }
        std::size_t pos = line.find(utf8);
        if (pos != std::string::npos) {
            row = r;
            col = col_of_byte[pos];
            return true;
        }
    }
    return false;
}

bool screen::contains(std::string_view utf8) const {
    int r, c;
    return find(utf8, r, c);
}

}  // namespace mzq
