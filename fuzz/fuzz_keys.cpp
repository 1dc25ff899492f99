// Fuzzes the key decoder and the held-key rule with arbitrary bytes: broken,
// truncated and mixed escape sequences must neither crash nor stall.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/neutral/keys.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    mzq::key_state keys;
    std::size_t guard = 0;
    while (!bytes.empty()) {
        keys.begin_pause();
        bool ended = keys.step();
        while (!ended) {
            auto fed = keys.feed(bytes, true);
            if (fed != mzq::key_state::fed::progress) break;
            ended = keys.step();
        }
        for (int vk = 0; vk < 256; ++vk) (void)keys.down(vk);
        // Every round either ends a pause or consumes bytes; never more rounds than bytes.
        if (++guard > size + 1) __builtin_trap();
        if (!ended && !bytes.empty()) {
            auto fed = keys.feed(bytes, true);
            if (fed == mzq::key_state::fed::need_more) __builtin_trap();
        }
    }
    return 0;
}
