// Whole frames compared with what a screen should show: each line's text
// and the colour of every column, and nothing more below. Maze grids are
// written as pictures of their cells with a legend of glyph colours.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/screen/screen.h"
#include "text/text.h"

namespace mzq::test {

// One line of an expected frame.
struct shown_line {
    // Every glyph of the line in this colour (1-15).
    shown_line(std::string text, int color)
        : text(std::move(text)), colors(1, "0123456789abcdef"[color & 15]) {}
    // colors: the colour of each column as a hex digit, '.' for a blank one;
    // a single digit stands for every glyph of the line.
    shown_line(std::string text, std::string colors)
        : text(std::move(text)), colors(std::move(colors)) {}
    shown_line(std::string text, char color) = delete;  // a colour is a number or a string

    std::string text;
    std::string colors;
};
using frame = std::vector<shown_line>;

namespace detail {

// A line's colours one per column: a single digit spread over its glyphs.
inline std::string column_colors(const shown_line& l) {
    if (l.colors.size() != 1) return l.colors;
    std::string out;
    std::string_view text = l.text;
    while (!text.empty()) {
        char32_t cp;
        text.remove_prefix(utf8_decode(text, cp));
        out.append(static_cast<std::size_t>(glyph_width(cp)), cp == U' ' ? '.' : l.colors[0]);
    }
    return out;
}

// What a screen row shows, one colour character per column of its text.
inline std::string shown_colors(const screen& s, int row) {
    std::string out;
    int width = text_width(s.row_text(row));
    for (int col = 0; col < width; ++col) {
        out += s.at(row, col).ch == U' ' ? '.' : "0123456789abcdef"[s.color_at(row, col) & 15];
    }
    return out;
}

}  // namespace detail

// The screen shows exactly these lines from the top, in these colours, and
// nothing below them. On failure the message lists every line that differs.
inline ::testing::AssertionResult shows(const screen& s, const frame& want) {
    std::string faults;
    std::vector<std::string> got;
    for (int row = 0; row < s.rows(); ++row) got.push_back(s.row_text(row));
    while (!got.empty() && got.back().empty()) got.pop_back();
    std::size_t n = std::max(got.size(), want.size());
    for (std::size_t r = 0; r < n; ++r) {
        const std::string text = r < got.size() ? got[r] : "";
        const std::string colors =
            r < got.size() ? detail::shown_colors(s, static_cast<int>(r)) : "";
        const std::string want_text = r < want.size() ? want[r].text : "";
        const std::string want_colors = r < want.size() ? detail::column_colors(want[r]) : "";
        if (text == want_text && (colors == want_colors || want_text.empty())) continue;
        faults += "\n  line " + std::to_string(r) + ": \"" + text + "\" " + colors +
                  "\n    wanted: \"" + want_text + "\" " + want_colors;
    }
    if (faults.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the frame differs:" << faults;
}

// The colour of each glyph a level draws, as a hex digit.
using legend = std::map<std::string, char, std::less<>>;

// A maze grid as a level draws it: rows of cells, each one wide glyph, two
// spaces (floor) or "??" (darkness), coloured by the legend unless a cell
// is given its own colour.
class grid_picture {
  public:
    grid_picture(const std::vector<std::string>& rows, legend colors) : legend_(std::move(colors)) {
        for (const std::string& row : rows) {
            std::vector<std::string> cells;
            std::string_view rest = row;
            while (!rest.empty()) {
                char32_t cp;
                std::size_t n = utf8_decode(rest, cp);
                if (glyph_width(cp) == 1) n = std::min<std::size_t>(2, rest.size());
                cells.emplace_back(rest.substr(0, n));
                rest.remove_prefix(n);
            }
            cells_.push_back(cells);
            colors_.emplace_back(cells.size(), '\0');
        }
    }

    // Cell (row, col) shows this glyph, in its legend colour or this one.
    grid_picture& set(int row, int col, std::string glyph, char color = '\0') {
        cells_.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(col)) =
            std::move(glyph);
        colors_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = color;
        return *this;
    }
    // The player "我" on cell (row, col).
    grid_picture& player(int row, int col) { return set(row, col, "我", '7'); }
    grid_picture& floor(int row, int col) { return set(row, col, "  "); }

    frame lines() const {
        frame out;
        for (std::size_t r = 0; r < cells_.size(); ++r) {
            std::string text, colors;
            for (std::size_t c = 0; c < cells_[r].size(); ++c) {
                const std::string& glyph = cells_[r][c];
                char color = colors_[r][c];
                if (color == '\0') {
                    auto it = legend_.find(glyph);
                    color = it == legend_.end() ? '.' : it->second;
                }
                text += glyph;
                colors.append(2, glyph == "  " ? '.' : color);
            }
            text.erase(text.find_last_not_of(' ') + 1);
            colors.resize(static_cast<std::size_t>(text_width(text)));
            out.emplace_back(text, colors);
        }
        return out;
    }

  private:
    std::vector<std::vector<std::string>> cells_;
    std::vector<std::vector<char>> colors_;
    legend legend_;
};

// A line of pieces in their own colours, e.g. {{"当前难度:", 8}, {"普通模式", 14}}.
inline shown_line spans(std::initializer_list<std::pair<std::string_view, int>> pieces) {
    std::string text, colors;
    for (const auto& [piece, color] : pieces) {
        text += piece;
        colors += detail::column_colors(shown_line(std::string(piece), color));
    }
    return shown_line(text, colors);
}

// The coloured title line that logo() writes.
inline shown_line title_line() {
    return spans({{"新", 14}, {"·", 7}, {"谜", 4}, {"阵", 6}, {"奇", 2}, {"趣", 1}, {"录", 5}});
}

// Lines on top of a grid.
inline frame above(frame top, const grid_picture& grid) {
    for (shown_line& l : grid.lines()) top.push_back(std::move(l));
    return top;
}

// Text in one colour as lines, split at each "\n".
inline frame lines_of(std::string_view text, int color) {
    frame out;
    for (;;) {
        std::size_t end = text.find('\n');
        out.emplace_back(std::string(text.substr(0, end)), color);
        if (end == std::string_view::npos) return out;
        text.remove_prefix(end + 1);
    }
}

// A story as the typewriter writes it: bright magenta, each space a line break.
inline frame story_lines(std::string story) {
    for (char& ch : story) {
        if (ch == ' ') ch = '\n';
    }
    return lines_of(story, 13);
}

// A story screen: the story, an empty line, the prompt in white.
inline frame story_frame(const std::string& story, const std::string& prompt) {
    frame f = story_lines(story);
    f.emplace_back("", 7);
    f.emplace_back(prompt, 7);
    return f;
}

}  // namespace mzq::test
