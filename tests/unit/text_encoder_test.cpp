// The terminal's output encoding: UTF-8 as it is, or GBK/GB18030 through iconv.
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)

#include "platform/posix/text_encoder.h"

#include <gtest/gtest.h>

namespace mzq::posix {
namespace {

// A UTF-8 terminal gets the text unchanged.
TEST(TextEncoder, Utf8PassesThrough) {
    text_encoder encode("UTF-8");
    EXPECT_EQ(encode("离线登录 \x1b[91;40m■"), "离线登录 \x1b[91;40m■");
}

// GBK turns each glyph into its two bytes and leaves escapes alone; a glyph
// split between two writes comes out whole with the second.
TEST(TextEncoder, GbkHoldsASplitGlyph) {
    text_encoder encode("GBK");
    EXPECT_EQ(encode("\x1b[37;40m你好"), "\x1b[37;40m\xc4\xe3\xba\xc3");
    std::string ni = "你";
    EXPECT_EQ(encode(ni.substr(0, 2)), "");
    EXPECT_EQ(encode(ni.substr(2) + "a"),
              "\xc4\xe3"
              "a");
    EXPECT_EQ(encode("─│┌"), "\xa9\xa4\xa9\xa6\xa9\xb0");
}

// A glyph GBK lacks becomes "?"; GB18030 has every code point.
TEST(TextEncoder, MissingGlyphsBecomeQuestionMarks) {
    text_encoder gbk("GBK");
    EXPECT_EQ(gbk("a😀b"), "a?b");
    text_encoder gb18030("GB18030");
    EXPECT_EQ(gb18030("😀"), "\x94\x39\xfc\x36");
}

// Only the C locale and names with a UTF-8 codeset skip loading the locale;
// a GBK name, or one whose codeset the name does not show, is loaded.
TEST(TextEncoder, LocaleNamesKnownPlain) {
    const struct {
        const char* name;
        bool plain;
    } cases[] = {
        {"", true},           {"C", true},
        {"POSIX", true},      {"C.UTF-8", true},
        {"en_US.utf8", true}, {"zh_CN.UTF-8@cjk", true},
        {"zh_CN.GBK", false}, {"zh_CN.gb18030", false},
        {"zh_CN", false},     {"UTF-8", false},
        {"C.GBK", false},
    };
    for (const auto& c : cases) EXPECT_EQ(known_plain_locale(c.name), c.plain) << c.name;
}

}  // namespace
}  // namespace mzq::posix

#endif
