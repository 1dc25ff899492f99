// Input from a byte stream that is not a terminal: a test script or a pipe.
// Line reads take whole lines; every other byte or escape sequence is one key
// event for the held-key rule.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/input/keys.h"
#include "platform/input/line_input.h"

namespace mzq {

class stream_input {
  public:
    // fill appends more bytes to its argument and returns false at the end of
    // input; it may block. echo, if set, is shown each line that a read takes.
    explicit stream_input(std::function<bool(std::string&)> fill,
                          std::function<void(const std::string&)> echo = {});

    // Blocks until the held-key rule ends a pause. Throws input_closed at the
    // end of input and interrupted on Ctrl+C.
    void pause();
    bool key_down(int vk) const { return keys_.down(vk); }

    std::string read_word() { return lines_.word(); }
    std::optional<long long> read_int() { return lines_.integer(); }
    void drop_line() { lines_.drop_line(); }

  private:
    bool more();
    std::optional<std::string> next_line();

    std::function<bool(std::string&)> fill_;
    std::function<void(const std::string&)> echo_;
    std::string buf_;
    bool ended_ = false;
    key_state keys_;
    line_input lines_;
};

}  // namespace mzq
