// Hostile key input at the level of the decoder: what a runaway escape
// sequence costs and what it leaves.
#include <gtest/gtest.h>

#include <string>

#include "platform/input/keys.h"

namespace mzq {
namespace {

// An escape sequence whose parameters never end, arriving chunk by chunk as
// from a pipe, is held in a bounded buffer (not decoded again from its start
// for every chunk), and ends as one key that no poll tests; the key after it
// is read as usual.
TEST(RunawaySequence, BoundedAndOneKey) {
    key_state keys;
    std::string bytes = "\x1b[";
    for (int chunk = 0; chunk < 1000; ++chunk) {
        bytes += std::string(4096, '1');
        ASSERT_EQ(keys.feed(bytes, false), key_state::fed::need_more);
        ASSERT_LT(bytes.size(), 8192u) << "chunk " << chunk;
    }
    bytes += "u9";
    keys.begin_pause();
    ASSERT_EQ(keys.feed(bytes, false), key_state::fed::progress);
    ASSERT_TRUE(keys.step());
    for (int vk : {'1', 'U', '9'}) EXPECT_FALSE(keys.down(vk)) << char(vk);

    keys.begin_pause();
    ASSERT_EQ(keys.feed(bytes, false), key_state::fed::progress);
    ASSERT_TRUE(keys.step());
    EXPECT_TRUE(keys.down('9'));
    EXPECT_TRUE(bytes.empty());
}

// A control string that never ends (a title of megabytes) is held in a
// bounded buffer, whatever splits it, and is no key at all: the key after its
// end is the first one read. An ESC at the end of a chunk may begin the ST
// that ends it, and is kept.
TEST(RunawaySequence, EndlessStringBoundedAndNoKey) {
    for (std::string end : {std::string("\x07"), std::string("\x1b\\")}) {
        key_state keys;
        std::string bytes = "\x1b]0;";
        for (int chunk = 0; chunk < 1000; ++chunk) {
            bytes += std::string(4095, '0') + (chunk == 999 ? end.substr(0, 1) : "1");
            ASSERT_EQ(keys.feed(bytes, false), key_state::fed::need_more);
            ASSERT_LT(bytes.size(), 8192u) << "chunk " << chunk;
        }
        bytes += end.substr(1) + "9";
        keys.begin_pause();
        ASSERT_EQ(keys.feed(bytes, false), key_state::fed::progress);
        ASSERT_TRUE(keys.step());
        EXPECT_FALSE(keys.down('0'));
        EXPECT_TRUE(keys.down('9'));
        EXPECT_TRUE(bytes.empty());
    }
}

// A long sequence that arrives in two parts is kept whole while it stays
// under the limit: the kitty event for D, its key number padded with zeros.
TEST(RunawaySequence, LongSequenceUnderTheLimitDecodes) {
    key_state keys;
    std::string bytes = "\x1b[" + std::string(1000, '0') + "100";
    keys.begin_pause();
    ASSERT_EQ(keys.feed(bytes, false), key_state::fed::need_more);
    bytes += "u";
    ASSERT_EQ(keys.feed(bytes, false), key_state::fed::progress);
    ASSERT_TRUE(keys.step());
    EXPECT_TRUE(keys.down('D'));
}

}  // namespace
}  // namespace mzq
