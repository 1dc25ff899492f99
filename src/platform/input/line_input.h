// Word and number reads over a source of whole lines, the way the game's
// start-up dialogue and level 3 read standard input: leading whitespace (empty
// lines included) is skipped, a word ends at whitespace, and what follows a
// read on its line stays for the next read until drop_line().
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace mzq {

class line_input {
  public:
    // next_line returns the next line without its line end, or nullopt at the
    // end of input.
    explicit line_input(std::function<std::optional<std::string>()> next_line)
        : next_line_(std::move(next_line)) {}

    // Throws input_closed when the input ends before a word starts.
    std::string word();
    // nullopt when the next text is no number (it is left unread); the value
    // saturates at +-10^18. Throws input_closed when the input ends first.
    std::optional<long long> integer();
    void drop_line() { pending_.clear(); }
    bool has_pending() const { return !pending_.empty(); }

  private:
    // Skips whitespace, pulling lines as needed; throws at end of input.
    void skip_space();

    std::function<std::optional<std::string>()> next_line_;
    std::string pending_;
};

}  // namespace mzq
