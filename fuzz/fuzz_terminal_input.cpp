// Fuzzes the terminal's key input as it runs on a real terminal: bytes in
// pieces as read() returns them, some arriving too late to finish the
// sequence before them, through the same pause loop (key_state::pause_over),
// the same Ctrl+C check on every piece and the same reading of query answers
// as the terminal console. Terminal strings (titles, DCS, APC, PM, SOS), mouse
// reports, kitty events and broken UTF-8 must neither crash, stall nor grow
// the buffer past a bound; and a terminal string slipped in between two
// pieces, in pieces of its own that may come far apart (but within the wait
// for a string's rest), changes no key.
//
// Input: a mode byte (bit 0: a string slipped in, whose shape follows, see
// split_input.h), then the pieces. The first piece is read as the start-up
// probe (its answers taken out, keys kept); the rest by pauses until the
// input ends.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/input/keys.h"
#include "split_input.h"

namespace {

using mzq::fuzz::piece;

// How a run went: the keys down after each pause, how it ended, and
// whether, when the pieces ended, no sequence was left unfinished.
struct run {
    std::vector<std::string> downs;
    mzq::key_state::pause_end end = mzq::key_state::pause_end::closed;
    bool ends_whole = true;
};

// The keys a screen of the game may poll: digits, letters, Shift, Ctrl, Alt.
std::string keys_down(const mzq::key_state& keys) {
    std::string down;
    for (int vk = 16; vk <= 'Z'; ++vk)
        if ((vk <= 18 || vk >= '0') && keys.down(vk)) down += static_cast<char>(vk);
    return down;
}

// Plays the pieces; record: note the keys down after each pause.
run play(std::vector<piece> pieces, bool record) {
    std::size_t total = 0;
    for (const piece& p : pieces) total += p.bytes.size();
    mzq::fuzz::piece_reader reader(std::move(pieces));
    std::size_t bound = 1024 + 8 + reader.largest();
    run out;
    std::size_t pauses = 0;
    std::string buf;
    // The terminal console's read: the next piece, unless it comes too late
    // for a sequence under way; Ctrl+C anywhere in what arrived ends the game.
    bool interrupted = false;
    std::function<bool(std::string&, bool)> read_more = [&](std::string&, bool soon) {
        if (!reader.read(buf, soon)) {
            if (reader.ended() && !buf.empty()) out.ends_whole = false;
            return false;
        }
        if (mzq::holds_interrupt(buf)) interrupted = true;
        return true;
    };

    mzq::key_state keys;
    if (reader.read(buf, false)) {
        mzq::query_answers got;
        mzq::take_answers(buf, got, false);
        if (got.flags < 0 || got.flags > (1 << 16)) __builtin_trap();
    }
    while (!interrupted) {
        out.end = keys.pause_over(buf, read_more);
        if (out.end != mzq::key_state::pause_end::key) break;
        // A runaway sequence is held in a bounded buffer: the unfinished
        // sequence kept (at most the limit) and one piece behind it.
        if (buf.size() > bound) __builtin_trap();
        // Every pause takes at least one event, and every event a byte.
        if (++pauses > total) __builtin_trap();
        if (record) out.downs.push_back(keys_down(keys));
    }
    if (interrupted) out.end = mzq::key_state::pause_end::interrupt;
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::uint8_t mode = data[0];
    ++data;
    --size;
    mzq::fuzz::slipped_string slipped{0, {}};
    if (mode & 1) slipped = mzq::fuzz::slipped_string_of(data, size);
    std::vector<piece> pieces = mzq::fuzz::pieces_of(data, size);
    // The string comes after the probe, where the pieces before it end
    // whole: no sequence or character that it could cut.
    std::size_t after = std::min(slipped.after, pieces.size());
    auto before = pieces.begin() + static_cast<std::ptrdiff_t>(after);
    if (slipped.pieces.empty() || after == 0 ||
        !play(std::vector<piece>(pieces.begin(), before), false).ends_whole) {
        play(pieces, false);
        return 0;
    }
    run plain = play(pieces, true);
    run with = play(mzq::fuzz::with_string(pieces, slipped), true);
    if (with.downs != plain.downs || with.end != plain.end) __builtin_trap();
    return 0;
}
