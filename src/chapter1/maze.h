// The maze level frame that the five levels share: the working copy of a
// map, the cell table and grid drawing, the movement poll, the story intro,
// the story screens of interludes and endings, and the first-clear update.
// Each level keeps its own departures in its own file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/console.h"
#include "text/text.h"

namespace mzq {

struct pos {
    int row = 0, col = 0;
    bool operator==(const pos& o) const { return row == o.row && col == o.col; }
};

// The cell codes that every level's map shares; the others are each level's own.
constexpr std::int32_t floor_code = 0;
constexpr std::int32_t wall_code = 1;  // the only code that blocks a move
constexpr std::int32_t door_code = 2;

// A level's working copy of its map: R rows of C cells, row by row.
struct maze {
    int rows = 0, cols = 0;
    std::vector<std::int32_t> cells;

    // Copies the pristine map at this offset of c.
    static maze copy_of(int offset, int rows, int cols);
    std::int32_t& at(int row, int col) { return cells[index(row, col)]; }
    std::int32_t at(int row, int col) const { return cells[index(row, col)]; }
    std::int32_t& at(pos p) { return at(p.row, p.col); }
    std::int32_t at(pos p) const { return at(p.row, p.col); }

  private:
    std::size_t index(int row, int col) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols) +
               static_cast<std::size_t>(col);
    }
};

// How a cell of a map is drawn: the screen cells of its two columns (a
// wide glyph, or two narrow ones such as two spaces) in a colour; colour 0
// leaves the colour as it is. A look of "" draws nothing.
class cell_look {
  public:
    constexpr cell_look(std::string_view glyph = "", int color = 0) : color_(color) {
        for (std::size_t at = 0; at < glyph.size();) {
            const char32_t cp = next_glyph(glyph, at);
            const int width = glyph_width(cp);
            if (columns_ + width > 2) break;
            cells_[columns_++] = cell{cp, color};
            if (width == 2) cells_[columns_++] = cell{0, color};  // the right half
        }
    }
    // Puts the look's cells at out in its colour, or in the colour of the
    // cells before (color; 0: the colour set last) when it has none, and
    // makes its colour that of the cells after. Returns the end of them.
    cell* put(cell* out, int& color) const {
        out[0] = cells_[0];
        out[1] = cells_[1];
        if (color_ != 0) {
            color = color_;
        } else {
            out[0].color = static_cast<std::uint32_t>(color);
            out[1].color = static_cast<std::uint32_t>(color);
        }
        return out + columns_;
    }

  private:
    // Decodes the UTF-8 glyph at at (as the sources hold it) and steps past it.
    static constexpr char32_t next_glyph(std::string_view text, std::size_t& at) {
        const auto byte = [&text](std::size_t i) {
            return static_cast<char32_t>(static_cast<unsigned char>(text[i]));
        };
        const char32_t lead = byte(at);
        const std::size_t n = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
        char32_t cp = n == 1 ? lead : lead & (0x7fu >> n);
        for (std::size_t i = 1; i < n && at + i < text.size(); ++i) {
            cp = cp << 6 | (byte(at + i) & 0x3f);
        }
        at += n;
        return cp;
    }

    cell cells_[2]{};
    int columns_ = 0;
    int color_;
};

constexpr cell_look floor_look{"  ", 0};
constexpr cell_look player_look{"我", white};

// How a level draws the codes of its map, indexed by code (a map's codes
// are small numbers). Floor (0) is two spaces in every level, so a table
// need not list it; any other code outside the table draws nothing.
class cell_table {
  public:
    cell_table(std::initializer_list<std::pair<std::int32_t, cell_look>> looks);
    // Draws code as look; code is below max_code.
    void set(std::int32_t code, cell_look look);
    const cell_look& operator[](std::int32_t code) const {
        if (code < 0 || code >= max_code) return nothing_;
        return looks_[static_cast<std::size_t>(code)];
    }

    static constexpr std::int32_t max_code = 16;

  private:
    static constexpr cell_look nothing_{"", 0};  // for a code outside the table
    std::array<cell_look, max_code> looks_;
};

// Looks a code up in a table.
inline const cell_look& look_up(const cell_table& table, std::int32_t code) {
    return table[code];
}

// The status line, in bright magenta unless the level says otherwise (level
// 2's wrongly coloured last rule), then an empty line.
void status_line(const std::string& text, int attr = bright_magenta);

// A grid goes to the console a row at a time, as cells with no text to
// compose: each look puts its cells (cell_look::put) into the row that
// grid_row() gives, from its start, and put_grid_row() puts out the row up
// to end with a line break. The buffer is kept from grid to grid.
cell* grid_row(int cols);
void put_grid_row(cell* end);

// Draws rows x cols cells, each as look(row, col) says, a line break after
// each row. The levels whose cells depend on more than the map (spikes,
// darkness) pass their own look.
template <class Look>
void draw_cells(int rows, int cols, const Look& look) {
    cell* const start = grid_row(cols);
    int color = 0;  // the colour of the cells put last; 0: the colour set last
    for (int row = 0; row < rows; ++row) {
        cell* out = start;
        for (int col = 0; col < cols; ++col) out = look(row, col).put(out, color);
        put_grid_row(out);
    }
}
// The frame's grid: the player in white over the cell, other cells from the table.
void draw_grid(const maze& m, pos player, const cell_table& table);

// Bounds for the movement poll, inclusive.
struct bounds {
    int top, bottom, left, right;
};
// The frame's bounds: the interior inside the outer ring.
bounds interior(const maze& m);
// One move of the poll: if the key is down, the target is inside the bounds
// and its cell is not wall, the player moves there. Bound before cell, so
// no cell outside the map is read.
bool try_move(const maze& m, pos& p, int key, const bounds& b);
// The movement poll: D, A, S, W in that order, each from where the last left.
void move_poll(const maze& m, pos& p, const bounds& b);

// What follows a level's intro story: the continue prompt under an empty
// line, or the key wait alone (level 3). A story that ends with its own line
// break (level 1's, in Chinese) leaves that empty line itself.
enum class after_intro { prompt, key_wait };

// The start of a level: cls, then, while the level is not cleared yet and
// stories are on, its intro story typed, what follows it, and the key wait.
void level_start(int level, const char* story, after_intro after);

// The texts of the story screens and level_start() are the game's own
// (Chinese, marked for the catalogue); they are shown in the player's
// language.
// A story screen, of an interlude during play or of a level's ending: cls,
// the story typed by print, an empty line, the prompt, a line break and the
// key wait. Two endings depart from that: a death that strikes at once
// writes its story whole in a colour, on the screen as the level cleared
// it, with the prompt right under it; and level 5's escape adds the
// chapter's closing lines under the story and writes the prompt with no line
// break. A quick win has no prompt and no key wait: the main menu replaces
// the story as soon as the level returns.
struct story_screen {
    static constexpr int typed = 0;

    const char* story;
    const char* prompt = nullptr;  // none: no prompt and no key wait
    int attr = typed;              // typed, or the colour of a story written at once
    const char* coda = nullptr;    // lines in bright yellow right under the story
};
void show_story(const story_screen& screen);

// A story interlude during play: the story screen with the continue prompt.
void story_interlude(const char* story);

// The first-clear update after a win of level n: when cs[1] is n-1 it becomes
// n and the save code is written. A later win changes nothing. If the save
// fails, the failure line (with the code to note down) waits for a key, since
// the main menu would otherwise clear it at once.
void first_clear(int level);

// One row of a level's table of endings: the ending, whether it is a win,
// and its story screen.
template <class Ending>
struct ending_row {
    Ending ending;
    bool won;
    story_screen screen;
};

// Plays the ending as the level's table gives it: its story screen and, for
// a win, the first-clear update after it.
template <class Ending, std::size_t N>
void play_ending(int level, const ending_row<Ending> (&table)[N], Ending ending) {
    for (const ending_row<Ending>& row : table) {
        if (row.ending != ending) continue;
        show_story(row.screen);
        if (row.won) first_clear(level);
    }
}

extern const char* const continue_prompt;  // "按任意键继续游戏"

}  // namespace mzq
