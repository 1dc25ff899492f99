// The terminal's output encoding: UTF-8 as it is, or GBK/GB18030 through iconv.
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)

#include "platform/posix/text_encoder.h"

#include <gtest/gtest.h>

#include <string>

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

// Broken UTF-8 becomes the same "?"s however the writes split it. Found by
// fuzzing: bytes 0xF5-0xFF start no character (each is one broken byte,
// never the start of a three-byte one that swallows the byte after it), and
// a lead byte whose continuation is cut short is one broken character
// whether a byte or the end of a write cuts it (the end waits for more).
TEST(TextEncoder, BrokenBytesAlikeHoweverSplit) {
    const std::string broken[] = {
        "\n\xff\x80"
        "abc",
        "\xf5\x80\x80x",
        "\xfe\xbf\xbfx",
        "\xe4\xbd\n\xff\x80"
        "abc",
        std::string("\xf0\x9f\0\0x", 5),
        "\xed\xa0\x80x",
        "\xc0\x80\xe4"};
    for (const std::string& text : broken) {
        for (const char* codeset : {"GBK", "GB18030"}) {
            SCOPED_TRACE(::testing::PrintToString(text) + " " + codeset);
            text_encoder whole(codeset);
            std::string at_once = whole(text);
            for (std::size_t step = 1; step < text.size(); ++step) {
                text_encoder split(codeset);
                std::string in_pieces;
                for (std::size_t at = 0; at < text.size(); at += step) {
                    in_pieces += split(text.substr(at, step));
                }
                EXPECT_EQ(in_pieces, at_once) << "in pieces of " << step;
            }
        }
    }
    text_encoder encode("GBK");
    EXPECT_EQ(encode("\xff\x80"
                     "abc"),
              "??abc");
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
