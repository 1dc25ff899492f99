// The frame as it was written; see frame_log.h.
#include "platform/screen/frame_log.h"

#include <algorithm>

namespace mzq {

void frame_log::clear() {
    parts_.clear();
    text_.clear();
    cell_count_ = 0;
}

void frame_log::write(std::string_view utf8) {
    if (utf8.empty()) return;
    const bool same_run = !parts_.empty() && !parts_.back().cells && parts_.back().color == color_;
    if (!same_run) parts_.push_back({color_, false, text_.size(), text_.size()});
    text_ += utf8;
    parts_.back().end = text_.size();
}

// Rows of cells that follow each other, the later ones starting in a colour
// of their own (as a maze's do), make one part.
void frame_log::write_cells(const cell* cells, std::size_t count) {
    if (count == 0) return;
    const bool same_part = !parts_.empty() && parts_.back().cells && cells[0].color != 0;
    if (!same_part) parts_.push_back({color_, true, cell_count_, cell_count_});
    if (cells_.size() < cell_count_ + count) cells_.resize(2 * (cell_count_ + count));
    copy_cells(&cells_[cell_count_], cells, count);
    cell_count_ += count;
    parts_.back().end = cell_count_;
    // The colour set last is the last one a cell sets.
    for (std::size_t i = count; i-- > 0;) {
        if (cells[i].color != 0) {
            set_color(static_cast<int>(cells[i].color));
            break;
        }
    }
}

// A row at a time, as they were written.
void frame_log::replay_cells(screen& s, const part& p) const {
    const cell* row = cells_.data() + p.begin;
    const cell* end = cells_.data() + p.end;
    while (row != end) {
        const cell* row_end = std::find_if(row, end, [](const cell& c) { return c.ch == U'\n'; });
        if (row_end != end) ++row_end;
        s.write_cells(row, static_cast<std::size_t>(row_end - row));
        row = row_end;
    }
}

void frame_log::replay(screen& s) const {
    s.clear();
    for (const part& p : parts_) {
        s.set_color(p.color);
        if (p.cells) {
            replay_cells(s, p);
        } else {
            s.write(std::string_view(text_).substr(p.begin, p.end - p.begin));
        }
    }
    s.set_color(color_);
}

}  // namespace mzq
