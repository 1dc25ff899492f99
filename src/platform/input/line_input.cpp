// Word and number reads over whole lines; see line_input.h.
#include "platform/input/line_input.h"

#include "platform/backend.h"

namespace mzq {
namespace {

bool is_space(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\v' || ch == '\f';
}

}  // namespace

// Pulls lines until a non-blank byte is pending, so empty lines are skipped. Only the first pull
// of a call can be afresh; a blank line pulled afresh still clears the flag, and the lines after
// it are pulled normally.
void line_input::skip_space() {
    for (;;) {
        std::size_t i = 0;
        while (i < pending_.size() && is_space(pending_[i])) ++i;
        pending_.erase(0, i);
        if (!pending_.empty()) return;
        std::optional<std::string> line = next_line_(afresh_);
        afresh_ = false;
        if (!line) throw input_closed{};
        pending_ = *line;
    }
}

std::string line_input::word() {
    skip_space();
    std::size_t i = 0;
    while (i < pending_.size() && !is_space(pending_[i])) ++i;
    std::string out = pending_.substr(0, i);
    pending_.erase(0, i);
    return out;
}

// Once skip_space returns, pending_ holds at least one byte, so pending_[0] can be read. A lone
// sign, or a sign before a non-digit, returns nullopt and leaves the sign unread.
std::optional<long long> line_input::integer() {
    skip_space();
    std::size_t i = 0;
    bool negative = false;
    if (pending_[0] == '+' || pending_[0] == '-') {
        negative = pending_[0] == '-';
        i = 1;
    }
    if (i >= pending_.size() || pending_[i] < '0' || pending_[i] > '9') return std::nullopt;
    // Once value reaches 10^17, the next digit saturates it at 10^18, and later digits keep it
    // there; "-99999999999999999999" gives -10^18.
    constexpr long long limit = 1000000000000000000LL;
    long long value = 0;
    for (; i < pending_.size() && pending_[i] >= '0' && pending_[i] <= '9'; ++i) {
        // Saturate before multiplying: 10 * value must not overflow.
        value = value >= limit / 10 ? limit : value * 10 + (pending_[i] - '0');
    }
    pending_.erase(0, i);
    return negative ? -value : value;
}

}  // namespace mzq
