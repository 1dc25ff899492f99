// The frame as it was written; see frame_log.h.
#include "platform/screen/frame_log.h"

namespace mzq {

void frame_log::write(std::string_view utf8) {
    if (utf8.empty()) return;
    if (runs_.empty() || runs_.back().color != color_) runs_.push_back({color_, {}});
    runs_.back().text += utf8;
}

void frame_log::replay(screen& s) const {
    s.clear();
    for (const run& r : runs_) {
        s.set_color(r.color);
        s.write(r.text);
    }
    s.set_color(color_);
}

}  // namespace mzq
