// Whole screens as the tests state them, for the scripted console's frames
// and the real terminal's screen alike: each line's text and the colour of
// every column, and nothing more below. Colours are written as console
// colours (1-15: blue 1, green 2, red 4, intensity 8), one hex digit per
// column; '.' is a blank column and '-' text in the terminal's own colour.
// Maze grids are pictures of their cells with a legend of glyph colours.
// Two frames compare as a side-by-side listing of the rows that differ.
#pragma once

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/text.h"

namespace mzq::test {

// The colour id of text drawn in the terminal's default colour (no colour
// escapes at all, as under NO_COLOR).
constexpr int default_color = -1;

// The id of a colour: its hex digit, or '-' for the terminal's own colour.
inline char color_id(int color) {
    return color < 0 ? '-' : "0123456789abcdef"[color & 15];
}

// One line of an expected frame.
struct shown_line {
    // Every glyph of the line in this colour (1-15, or default_color).
    shown_line(std::string line, int color) : text(std::move(line)), colors(1, color_id(color)) {}
    // line_colors: the colour id of each column, '.' for a blank one; a single id
    // stands for every glyph of the line.
    shown_line(std::string line, std::string line_colors)
        : text(std::move(line)), colors(std::move(line_colors)) {}
    shown_line(std::string line, char color) = delete;  // a colour is a number or a string

    std::string text;
    std::string colors;
};
using frame = std::vector<shown_line>;

// A line's colours one per column: a single id spread over its glyphs.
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

// A line as a screen shows it: trailing blanks are no text, and their
// columns no colour.
inline shown_line trimmed(const shown_line& l) {
    std::string text = l.text.substr(0, l.text.find_last_not_of(' ') + 1);
    std::string colors = column_colors(l);
    colors.resize(std::min(colors.size(), static_cast<std::size_t>(text_width(text))));
    return shown_line(std::move(text), std::move(colors));
}

namespace detail {

inline std::string padded(const std::string& text, int width) {
    return text + std::string(static_cast<std::size_t>(std::max(0, width - text_width(text))), ' ');
}

// Row r of a frame, trimmed; an empty line below its last row.
inline shown_line row_of(const frame& f, std::size_t r) {
    return r < f.size() ? trimmed(f[r]) : shown_line("", "");
}

}  // namespace detail

// Expected and actual frames side by side, each row's text over its colours,
// rows that differ marked with '>'.
inline std::string side_by_side(const frame& want, const frame& got) {
    std::size_t n = std::max(want.size(), got.size());
    int width = 8;  // "expected"
    for (std::size_t r = 0; r < want.size(); ++r) {
        shown_line w = detail::row_of(want, r);
        width = std::max({width, text_width(w.text), static_cast<int>(w.colors.size())});
    }
    std::string out = "      | " + detail::padded("expected", width) + " | actual\n";
    for (std::size_t r = 0; r < n; ++r) {
        shown_line w = detail::row_of(want, r), g = detail::row_of(got, r);
        bool same = w.text == g.text && w.colors == g.colors;
        std::string num = std::to_string(r);
        out += (same ? " " : ">") + std::string(4 - std::min<std::size_t>(4, num.size()), ' ') +
               num + " | " + detail::padded(w.text, width) + " | " + g.text + "\n";
        if (!w.colors.empty() || !g.colors.empty())
            out += "      | " + detail::padded(w.colors, width) + " | " + g.colors + "\n";
    }
    return out +
           "(colours: console colours as hex digits, 7 white, 8 grey, a bright green, c bright "
           "red, e bright yellow; '.' blank, '-' the terminal's own)\n";
}

// Whether a screen, read as lines from the top, shows exactly want: the
// same text, and the same colour in every column that is not blank; rows
// below the last are empty.
inline bool same_frame(const frame& got, const frame& want) {
    for (std::size_t r = 0; r < std::max(got.size(), want.size()); ++r) {
        shown_line g = detail::row_of(got, r), w = detail::row_of(want, r);
        if (g.text != w.text || g.colors != w.colors) return false;
    }
    return true;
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
        colors += column_colors(shown_line(std::string(piece), color));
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

// Frames one after the other, top to bottom.
inline frame operator+(frame top, const frame& below) {
    top.insert(top.end(), below.begin(), below.end());
    return top;
}

// The lines as a window cols wide shows them: each wraps at the window's
// edge, as a terminal wraps it, a wide glyph that no longer fits going on
// to the next row whole.
inline frame wrapped(const frame& f, int cols) {
    frame out;
    for (const shown_line& l : f) {
        std::string colors = column_colors(l), text, row_colors;
        std::string_view rest = l.text;
        std::size_t col = 0;
        while (!rest.empty()) {
            char32_t cp;
            std::size_t n = utf8_decode(rest, cp);
            std::size_t w = static_cast<std::size_t>(glyph_width(cp));
            if (static_cast<int>(row_colors.size() + w) > cols) {
                out.emplace_back(text, row_colors);
                text.clear();
                row_colors.clear();
            }
            text.append(rest.substr(0, n));
            row_colors.append(colors.substr(col, w));
            col += w;
            rest.remove_prefix(n);
        }
        out.emplace_back(text, row_colors);
    }
    return out;
}

// The same lines with every glyph in one colour.
inline frame in_color(frame f, int color) {
    for (shown_line& l : f) l = shown_line(l.text, color);
    return f;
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

// A maze turn as the frame draws it: the status line (two lines where its
// text holds "\n") in its colour, an empty line, the grid.
inline frame maze_turn(std::string_view status, const grid_picture& grid, int color = 13) {
    frame top = lines_of(status, color);
    top.emplace_back("", color);
    return above(top, grid);
}

}  // namespace mzq::test
