// Fuzzes the key decoder and the held-key rule with arbitrary bytes: broken,
// truncated and mixed escape sequences must neither crash nor stall.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/input/keys.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    mzq::key_state keys;
    std::size_t guard = 0;
    while (!bytes.empty()) {
        keys.begin_pause();
        bool ended = keys.step();
        while (!ended) {
            auto fed = keys.feed(bytes, true);
            if (fed == mzq::key_state::fed::interrupt) return 0;  // Ctrl+C ends the game
            if (fed != mzq::key_state::fed::progress) break;
            ended = keys.step();
        }
        // Every round ends a pause on a queued event or consumes bytes, and
        // every event takes at least one byte: at most two rounds a byte.
        if (++guard > 2 * size + 2) __builtin_trap();
        if (!ended && !bytes.empty()) {
            // At the end of input every byte must decode: no stall.
            std::size_t before = bytes.size();
            auto fed = keys.feed(bytes, true);
            if (fed == mzq::key_state::fed::need_more && bytes.size() == before) __builtin_trap();
        }
    }
    // The held-key query is a plain look-up: asking once per input for
    // every code is enough, and keeps long inputs fast.
    for (int vk = -1; vk <= 256; ++vk) (void)keys.down(vk);
    return 0;
}
