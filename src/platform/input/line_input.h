// Word and number reads over a source of whole lines, the way the game's
// start-up dialogue and level 3 read standard input: leading whitespace (empty
// lines included) is skipped, a word ends at whitespace, and what follows a
// read on its line stays for the next read until drop_line(). What was typed
// before the prompt showed belongs to the game's keys, not to the lines: the
// first line after the game waited for a key is asked for afresh, and the
// source drops what came before it; lines typed after it are all read.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace mzq {

class line_input {
  public:
    // next_line(afresh) returns the next line without its line end, or
    // nullopt at the end of input. afresh is true for the first line since
    // the start or since keys_read(): the source drops whatever was typed
    // before the prompt showed.
    using source = std::function<std::optional<std::string>(bool afresh)>;
    explicit line_input(source next_line) : next_line_(std::move(next_line)) {}

    // Throws input_closed when the input ends before a word starts.
    std::string word();
    // nullopt when the next text is no number (it is left unread); the value
    // saturates at +-10^18. Throws input_closed when the input ends first.
    std::optional<long long> integer();
    void drop_line() { pending_.clear(); }
    bool has_pending() const { return !pending_.empty(); }
    // The next read asks for its first line afresh.
    bool afresh() const { return afresh_; }
    // The game waited for a key: the rest of the last line is forgotten and
    // the next line is asked for afresh.
    void keys_read() {
        pending_.clear();
        afresh_ = true;
    }

  private:
    // Skips whitespace, pulling lines as needed; throws at end of input.
    void skip_space();

    source next_line_;
    std::string pending_;
    bool afresh_ = true;
};

}  // namespace mzq
