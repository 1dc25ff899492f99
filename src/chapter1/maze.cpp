// The maze level frame; see maze.h.
#include "chapter1/maze.h"

#include <stdexcept>

#include "save/save_code.h"
#include "shell/state.h"
#include "text/language.h"

namespace mzq {

const char* const continue_prompt = N_("按任意键继续游戏");

namespace {
// The movement poll's keys, in the order it tests them.
constexpr int move_keys[] = {'D', 'A', 'S', 'W'};
// The row being drawn, kept from grid to grid: a turn draws rows of the same
// length again.
std::vector<cell> grid_buffer;

// A level's intro shows on every attempt until its first clear, unless
// stories are hidden.
bool intro_due(int level) {
    return cs[1] == level - 1 && c[hide_story] == 0;
}

// The prompt under a story: under an empty line with a line break of its
// own; right under a story written at once, in its colour; or under the
// closing lines' empty line, in white, with no line break.
void story_prompt(const story_screen& screen) {
    if (screen.attr != story_screen::typed) {
        put_line(tr(screen.prompt));
        colorclear(output_handle());
        return;
    }
    put("\n");
    if (screen.coda == nullptr) {
        put_line(tr(screen.prompt));
        return;
    }
    colorclear(output_handle());
    put(tr(screen.prompt));
}
}  // namespace

maze maze::copy_of(int offset, int rows, int cols) {
    maze m;
    m.rows = rows;
    m.cols = cols;
    m.cells.assign(c + offset, c + offset + static_cast<std::ptrdiff_t>(rows) * cols);
    return m;
}

cell_table::cell_table(std::initializer_list<std::pair<std::int32_t, cell_look>> looks) {
    looks_.fill(nothing_);
    looks_[floor_code] = floor_look;
    for (const auto& [code, look] : looks) set(code, look);
}

void cell_table::set(std::int32_t code, cell_look look) {
    if (code < 0 || code >= max_code) throw std::out_of_range("cell code " + std::to_string(code));
    looks_[static_cast<std::size_t>(code)] = look;
}

void status_line(const std::string& text, int attr) {
    color(attr);
    put(text);
    put("\n\n");
}

cell* grid_row(int cols) {
    // Two columns a look, and the line break.
    grid_buffer.resize(2 * static_cast<std::size_t>(cols) + 1);
    return grid_buffer.data();
}

void put_grid_row(cell* end) {
    *end++ = cell{U'\n', 0};
    put_cells(grid_buffer.data(), static_cast<std::size_t>(end - grid_buffer.data()));
}

void draw_grid(const maze& m, pos player, const cell_table& table) {
    cell* const start = grid_row(m.cols);
    int color = 0;
    const std::int32_t* code = m.cells.data();
    for (int row = 0; row < m.rows; ++row) {
        const int player_col = row == player.row ? player.col : -1;  // none on other rows
        cell* out = start;
        for (int col = 0; col < m.cols; ++col, ++code) {
            out = (col == player_col ? player_look : table[*code]).put(out, color);
        }
        put_grid_row(out);
    }
}

bounds interior(const maze& m) {
    return bounds{1, m.rows - 2, 1, m.cols - 2};
}

bool try_move(const maze& m, pos& p, int key, const bounds& b) {
    if (!key_down(key)) return false;
    pos next = p;
    switch (key) {
        case 'D':
            ++next.col;
            break;
        case 'A':
            --next.col;
            break;
        case 'S':
            ++next.row;
            break;
        case 'W':
            --next.row;
            break;
        default:
            return false;
    }
    if (next.row < b.top || next.row > b.bottom || next.col < b.left || next.col > b.right) {
        return false;
    }
    if (m.at(next) == wall_code) return false;
    p = next;
    return true;
}

void move_poll(const maze& m, pos& p, const bounds& b) {
    for (int key : move_keys) try_move(m, p, key, b);
}

void level_start(int level, const char* story, after_intro after) {
    cls();
    if (!intro_due(level)) return;
    story = tr(story);
    print(story, output_handle());
    if (after == after_intro::key_wait) return pause();
    if (!ends_line(story)) put("\n");
    put_line(tr(continue_prompt));
    pause();
}

void show_story(const story_screen& screen) {
    if (screen.attr == story_screen::typed) {
        cls();
        print(tr(screen.story), output_handle());
    } else {
        color(screen.attr);
        put_line(tr(screen.story));
    }
    if (screen.coda != nullptr) {
        color(bright_yellow);
        put_line(tr(screen.coda));
    }
    if (screen.prompt == nullptr) return;
    story_prompt(screen);
    pause();
}

void story_interlude(const char* story) {
    show_story({story, continue_prompt});
}

void first_clear(int level) {
    if (cs[1] != level - 1) return;
    cs[1] = level;
    if (!save_progress(level)) pause();
}

}  // namespace mzq
