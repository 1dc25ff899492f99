// The terminal's output encoding: UTF-8 as it is, or GBK/GB18030 through iconv.
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)

#include "platform/posix/text_encoder.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/input/line_editor.h"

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

// A text that ends inside a character (a message written whole) ends with
// a "?" for it once finished; the encoder then starts afresh.
TEST(TextEncoder, FinishTurnsAHeldEndIntoAQuestionMark) {
    const struct {
        const char* codeset;
        std::string text;
        std::string out;
    } cases[] = {
        {"GBK", "你\xe5\xa5", "\xc4\xe3?"},  {"GBK", "a\xff", "a?"},
        {"GBK", "你\n", "\xc4\xe3\n"},       {"GB18030", "\xf0\x9f\x98", "?"},
        {"UTF-8", "a\xe5\xa5", "a\xe5\xa5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.text) + " " + c.codeset);
        text_encoder encode(c.codeset);
        EXPECT_EQ(encode(c.text) + encode.finish(), c.out);
        EXPECT_EQ(encode.finish(), "");
        EXPECT_EQ(encode("a"), "a");
    }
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

// Typing read back from the terminal's codeset: one character at a time,
// a GBK glyph as its UTF-8, a lead byte cut short waiting for its partner
// (or, at the end, no character), and a byte or pair that is no character
// kept apart as no character, its length kept so that it erases whole.
TEST(TextDecoder, ReadsOneCharacter) {
    const struct {
        const char* codeset;
        std::string bytes;
        bool at_end;
        std::size_t used;
        std::string utf8;
    } cases[] = {
        {"GBK", "a\xc4\xe3", false, 1, "a"},
        {"GBK", "\xc4\xe3\xba\xc3", false, 2, "你"},
        {"GBK", "\xc4", false, 0, ""},
        {"GBK", "\xc4", true, 1, ""},
        {"GBK", "\xc4 ", false, 1, ""},
        {"GBK", "\x80", false, 1, ""},
        {"GBK", "\xff", false, 1, ""},
        {"GBK", "\xa2\xa0", false, 2, ""},  // the right shape, but unassigned
        {"GBK", "\x81\x30\x81\x30", false, 1, ""},
        {"GB18030", "\x95\x32\x82\x36", false, 4, "\xf0\xa0\x80\x80"},  // U+20000
        {"GB18030", "\xa2\xa0", false, 2, "\xee\x96\x85"},
        {"GB18030", "\x81\x30\x81", false, 0, ""},
        {"GB18030", "\x81\x30\x81", true, 1, ""},
        {"GB18030", "\x81\x30x", false, 1, ""},
        {"UTF-8", "你", false, 3, "你"},
        {"UTF-8", "\xc4\xe3", false, 1, ""},
    };
    for (const auto& c : cases) {
        text_decoder decode(c.codeset);
        std::string utf8 = "stale";
        EXPECT_EQ(decode.read_char(c.bytes, c.at_end, utf8), c.used)
            << c.codeset << " " << ::testing::PrintToString(c.bytes);
        EXPECT_EQ(utf8, c.utf8) << c.codeset << " " << ::testing::PrintToString(c.bytes);
    }
}

// Every two-byte GBK character the codeset assigns reads back as the glyph
// that the terminal shows for the game's UTF-8: typing and output agree.
TEST(TextDecoder, EveryGbkGlyphReadsBackAsShown) {
    text_decoder decode("GBK");
    text_encoder encode("GBK");
    int glyphs = 0;
    for (int lead = 0x81; lead <= 0xfe; ++lead) {
        for (int trail = 0x40; trail <= 0xfe; ++trail) {
            if (trail == 0x7f) continue;
            const std::string bytes = {static_cast<char>(lead), static_cast<char>(trail)};
            std::string utf8;
            ASSERT_EQ(decode.read_char(bytes, false, utf8), 2u) << std::hex << lead << trail;
            if (utf8.empty()) continue;
            ++glyphs;
            EXPECT_EQ(encode(utf8), bytes) << std::hex << lead << " " << trail;
        }
    }
    EXPECT_GT(glyphs, 20000) << "GBK assigns some 21,000 glyphs";
}

// The line editor over GBK typing: Backspace takes a glyph whole, and a
// byte left from a glyph cut short is one character that one Backspace
// takes, so the code typed after it reads right.
TEST(TextDecoder, LineEditorErasesGbkGlyphsWhole) {
    text_decoder decode("GBK");
    line_editor editor({}, [&decode](std::string_view b, bool at_end, std::string& utf8) {
        return decode.read_char(b, at_end, utf8);
    });
    editor.start();
    std::string typed = "\xc4\xe3\xba\xc3\x7f";  // 你好, Backspace
    EXPECT_EQ(editor.feed(typed, false), line_editor::result::typing);
    EXPECT_EQ(editor.shown(), "你");
    typed = "\xc4";  // the first byte of 你 again
    EXPECT_EQ(editor.feed(typed, false), line_editor::result::typing);
    EXPECT_EQ(typed, "\xc4") << "waits for its partner";
    typed += "\x7f";  // Backspace instead: the byte alone was no character
    EXPECT_EQ(editor.feed(typed, false), line_editor::result::typing);
    EXPECT_EQ(editor.shown(), "你");
    typed = "\x7fK00n\r";
    EXPECT_EQ(editor.feed(typed, false), line_editor::result::done);
    EXPECT_EQ(editor.text(), "K00n");
}

}  // namespace
}  // namespace mzq::posix

#endif
