// Fuzzes the terminal's key input as it runs on a real terminal: bytes in
// pieces as read() returns them, some arriving too late to finish the
// sequence before them, through the same pause loop (key_state::pause_over),
// the same Ctrl+C check on every piece and the same reading of query answers
// as the terminal console. Terminal strings (titles, DCS, APC, PM, SOS), mouse reports,
// kitty events and broken UTF-8 must neither crash, stall nor grow the
// buffer past a bound.
//
// Input: records of one length byte and that many bytes (the last record
// takes what is left). Length bit 7 set: the piece comes late, after the
// sequence timeout. The first record is read as the start-up probe (its
// answers taken out, keys kept); the rest by pauses until the input ends.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/input/keys.h"

namespace {

struct piece {
    std::string bytes;
    bool late;
};

std::vector<piece> pieces_of(const std::uint8_t* data, std::size_t size) {
    std::vector<piece> out;
    std::size_t at = 0;
    while (at < size) {
        std::size_t len = data[at] & 0x7f;
        bool late = (data[at] & 0x80) != 0;
        ++at;
        if (len == 0 || len > size - at) len = size - at;
        out.push_back({std::string(reinterpret_cast<const char*>(data + at), len), late});
        at += len;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<piece> pieces = pieces_of(data, size);
    std::size_t next = 0;
    std::string buf;
    // The terminal console's read: the next piece, unless it comes too late
    // for a sequence under way; Ctrl+C anywhere in what arrived ends the game.
    bool interrupted = false;
    auto read_more = [&](std::string&, bool soon) {
        if (next == pieces.size()) return false;  // the input ended (or is late)
        if (soon && pieces[next].late) {
            pieces[next].late = false;  // it arrives, for the read after
            return false;
        }
        buf += pieces[next++].bytes;
        if (mzq::holds_interrupt(buf)) interrupted = true;
        return true;
    };

    mzq::key_state keys;
    if (!pieces.empty()) {
        buf = pieces[next++].bytes;
        mzq::query_answers got;
        mzq::take_answers(buf, got, false);
        if (got.flags < 0 || got.flags > (1 << 16)) __builtin_trap();
    }
    std::size_t largest = 0;
    for (const piece& p : pieces) largest = std::max(largest, p.bytes.size());
    std::size_t pauses = 0;
    while (!interrupted) {
        auto end = keys.pause_over(buf, read_more);
        if (end == mzq::key_state::pause_end::interrupt) break;  // Ctrl+C
        if (end == mzq::key_state::pause_end::closed) break;
        // A runaway sequence is held in a bounded buffer: the unfinished
        // sequence kept (at most the limit) and one piece behind it.
        if (buf.size() > 1024 + 8 + largest) __builtin_trap();
        // Every pause takes at least one event, and every event a byte.
        if (++pauses > size + 1) __builtin_trap();
    }
    for (int vk = 0; vk < 256; ++vk) (void)keys.down(vk);
    return 0;
}
