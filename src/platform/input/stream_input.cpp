// Keys and lines from a byte stream; see stream_input.h.
#include "platform/input/stream_input.h"

#include "platform/backend.h"

namespace mzq {

stream_input::stream_input(std::function<bool(std::string&)> fill,
                           std::function<void(const std::string&)> echo)
    : fill_(std::move(fill)),
      echo_(std::move(echo)),
      // A script is read as it stands: no line is ever dropped.
      lines_([this](bool) { return next_line(); }) {}

bool stream_input::more() {
    if (ended_) return false;
    std::size_t before = buf_.size();
    while (buf_.size() == before) {
        if (!fill_(buf_)) {
            ended_ = true;
            return buf_.size() != before;
        }
    }
    return true;
}

std::optional<std::string> stream_input::next_line() {
    // Search only the bytes each read adds, so a huge line costs linear time.
    std::size_t end, searched = 0;
    while ((end = buf_.find('\n', searched)) == std::string::npos) {
        searched = buf_.size();
        if (!more()) break;
    }
    if (end == std::string::npos) {
        if (buf_.empty()) return std::nullopt;
        end = buf_.size();
    }
    std::string line = buf_.substr(0, end);
    buf_.erase(0, end < buf_.size() ? end + 1 : end);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (echo_) echo_(line);
    return line;
}

void stream_input::pause() {
    switch (keys_.pause_over(buf_, [this](std::string&, bool) { return more(); })) {
        case key_state::pause_end::key:
            return;
        case key_state::pause_end::interrupt:
            throw interrupted{};
        case key_state::pause_end::closed:
            throw input_closed{};
    }
}

}  // namespace mzq
